#pragma once
// A progress bar that keeps its position within 0 to its maximum, as the run
// expects, and shows an empty bar (no busy indicator) while the maximum is 0.

#include <QProgressBar>

#include "query/progress_range.h"

class TClampedProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit TClampedProgressBar(QWidget* parent = nullptr);

  int Max() const { return range_.Max(); }
  int Position() const { return range_.Position(); }
  // A maximum below the position pulls the position down to it.
  void SetMax(int max);
  void SetPosition(int position);

 private:
  void Show();

  TProgressRange range_;
};
