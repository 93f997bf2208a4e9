#pragma once
// The result list's view: a table that reports every left click on its rows
// area, also one on the empty space below the last row. The copy key does
// nothing here: copying is the popup menu's.

#include <QTableView>

class TResultView : public QTableView {
  Q_OBJECT

 public:
  explicit TResultView(QWidget* parent = nullptr);

 signals:
  // After the view has updated its selection for the click.
  void LeftClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
