#pragma once
// The result list's view: a table that reports every left click on its rows
// area, also one on the empty space below the last row. Home and End go to the
// first and last row, as in a report list; the focus frame goes round the whole
// current row. Shift+F10 and the menu key open the popup menu at the current
// row. The copy key does nothing here: copying is the popup menu's.

#include <QTableView>

class TResultView : public QTableView {
  Q_OBJECT

 public:
  explicit TResultView(QWidget* parent = nullptr);

  // The viewport rectangle the focus frame is drawn round: the current row
  // across every column, or an empty rectangle without a current row.
  QRect FocusFrameRect() const;

 signals:
  // After the view has updated its selection for the click.
  void LeftClicked();

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // Asks for the popup menu at the current row (the top left corner without one).
  void RequestMenuAtCurrentRow();
};
