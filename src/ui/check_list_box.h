#pragma once
// A list of items with check boxes and single selection. A left click on an
// item's box selects the item before the box toggles; ClickCheck reports every
// toggle the user makes (mouse on the box, or the space key), never one made
// from code. An item whose text is cut at the list's width shows it whole in
// its tooltip.

#include <QListWidget>

class TCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TCheckListBox(QWidget* parent = nullptr);

  // The tooltip of item `row`: its whole text when the list cuts it, else empty.
  QString CutTextToolTip(int row) const;

 signals:
  void ClickCheck();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
};
