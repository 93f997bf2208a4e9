#include "ui/check_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  // The view itself would toggle the box without selecting its item.
  if (event->button() == Qt::LeftButton) {
    if (QListWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
  }
  QListWidget::mousePressEvent(event);
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidgetItem* item = itemAt(event->position().toPoint());
  const Qt::CheckState before = item ? item->checkState() : Qt::Unchecked;
  QListWidget::mouseReleaseEvent(event);
  if (item && item->checkState() != before) emit ClickCheck();
}

void TCheckListBox::keyPressEvent(QKeyEvent* event) {
  QListWidgetItem* item = currentItem();
  const Qt::CheckState before = item ? item->checkState() : Qt::Unchecked;
  QListWidget::keyPressEvent(event);
  if (item && currentItem() == item && item->checkState() != before) emit ClickCheck();
}
