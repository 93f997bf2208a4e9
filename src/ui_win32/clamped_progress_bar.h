#pragma once
// A progress bar that keeps its position within 0 to its maximum, as the run
// expects, and shows an empty bar while the maximum is 0.

#include <windows.h>

#include "query/progress_range.h"

class TClampedProgressBar {
 public:
  void Create(HWND parent, int id);
  HWND Handle() const { return hwnd_; }

  int Max() const { return range_.Max(); }
  int Position() const { return range_.Position(); }
  // A maximum below the position pulls the position down to it.
  void SetMax(int max);
  void SetPosition(int position);

 private:
  void Show();

  HWND hwnd_ = nullptr;
  TProgressRange range_;
};
