/*
 * Finds user toggles by comparing an item's check state before and after the base class handles a
 * mouse release or key, so state set from code emits no ClickCheck. Tooltip requests are answered
 * by measuring the item's text against the room the style leaves for it.
 */
#include "ui/check_list_box.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <algorithm>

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

// The item and its state are read first because the toggle happens inside the base call; a release
// over empty space finds no item and reports nothing.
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
  // A key that moves to another item reports nothing, even if the check state of the two differs.
  if (item && currentItem() == item && item->checkState() != before) emit ClickCheck();
}

QString TCheckListBox::CutTextToolTip(int row) const {
  const QListWidgetItem* entry = item(row);
  if (!entry) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(entry);
  option.features = QStyleOptionViewItem::HasDisplay;
  if (entry->flags() & Qt::ItemIsUserCheckable) {
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = entry->checkState();
  }
  option.text = entry->text();
  // The part of the item the text may take, within the visible width.
  QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
  // An item can be wider than the viewport, so text beyond the visible edge counts as cut.
  textRect.setRight(std::min(textRect.right(), viewport()->rect().right()));
  // The margin applies on both sides: with a text rectangle 100 wide and a focus margin of 2, the
  // room is 100 - 2 * 3 = 94, so a text 95 wide gets a tooltip and one 94 wide does not.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int room = textRect.width() - 2 * margin;
  return option.fontMetrics.horizontalAdvance(entry->text()) > room ? entry->text() : QString();
}

bool TCheckListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString tip = index.isValid() ? CutTextToolTip(index.row()) : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    }
    return true;
  }
  return QListWidget::viewportEvent(event);
}
