/*
 * A table view that behaves as a list of whole rows. The delegate removes the focus frame from
 * single cells, paintEvent draws one round the current row, and currentChanged repaints the rows
 * it leaves and enters. moveCursor and selectionCommand together make Home and End go to the first
 * and last row. The menu key and Shift+F10 both end in RequestMenuAtCurrentRow, which emits the
 * same signal as a right-click.
 */
#include "ui/result_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// selectionCommand may be called with no event or with a mouse event, so the type is checked
// before the cast.
bool IsHomeOrEnd(const QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Home || key == Qt::Key_End;
}

// Paints the cells without their own focus frame: the view draws one round the row.
class TRowFocusDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    cell.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, cell, index);
  }
};

}  // namespace

TResultView::TResultView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new TRowFocusDelegate(this));
}

QRect TResultView::FocusFrameRect() const {
  const QModelIndex current = currentIndex();
  // Without a current row the rectangle is empty, and paintEvent then draws nothing.
  if (!current.isValid() || !model()) return {};
  const int columns = model()->columnCount();
  const int left = columnViewportPosition(0);
  // The right edge is the last column's left edge plus its width: 540 + 60 gives 600. Both edges
  // move with horizontal scrolling, so left can be negative.
  const int right = columnViewportPosition(columns - 1) + columnWidth(columns - 1);
  return QRect(left, rowViewportPosition(current.row()), right - left, rowHeight(current.row()));
}

// Home and End change the row and keep the column, whereas QTableView would move along the row.
// With 500 rows, End goes to row 499. Other moves, and an empty list, are left to the base class.
QModelIndex TResultView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  if ((cursorAction == MoveHome || cursorAction == MoveEnd) && model() && model()->rowCount() > 0) {
    const int row = cursorAction == MoveHome ? 0 : model()->rowCount() - 1;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(row, column);
  }
  return QTableView::moveCursor(cursorAction, modifiers);
}

QItemSelectionModel::SelectionFlags TResultView::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  // Ctrl+Home and Ctrl+End select as Home and End do; with Shift they extend.
  if (IsHomeOrEnd(event)) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
      // With Ctrl set, extended selection would move the current cell without selecting it, so the
      // base class is asked about a copy of the event that lacks only Ctrl. Shift stays in the
      // copy and still extends.
      const QKeyEvent withoutControl(key->type(), key->key(),
                                     key->modifiers() & ~Qt::ControlModifier);
      return QTableView::selectionCommand(index, &withoutControl);
    }
  }
  return QTableView::selectionCommand(index, event);
}

void TResultView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  // Emitted after the base class has handled the release, so the handler sees the selection as it
  // now stands.
  if (event->button() == Qt::LeftButton) emit LeftClicked();
}

void TResultView::keyPressEvent(QKeyEvent* event) {
  // The base class would copy the current cell's text. Ignoring the event keeps the clipboard as
  // it is and passes the key on to the parent.
  if (event->matches(QKeySequence::Copy)) {
    event->ignore();
    return;
  }
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    RequestMenuAtCurrentRow();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool TResultView::viewportEvent(QEvent* event) {
  // Only the keyboard's menu request is taken over; a right-click goes to the base class, which
  // reports the mouse position.
  if (event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard &&
      contextMenuPolicy() == Qt::CustomContextMenu) {
    RequestMenuAtCurrentRow();
    event->accept();
    return true;
  }
  return QTableView::viewportEvent(event);
}

void TResultView::paintEvent(QPaintEvent* event) {
  // The cells are painted first, so that the frame lies on top of them.
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  const QRect frame = FocusFrameRect();
  if (frame.isEmpty() || !frame.intersects(viewport()->rect())) return;
  QPainter painter(viewport());
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = frame.adjusted(0, 0, -1, -1);
  option.backgroundColor = palette().color(QPalette::Base);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void TResultView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The frame spans the row: repaint both rows whole, not only the two cells.
  for (const QModelIndex& index : {previous, current}) {
    if (index.isValid()) {
      viewport()->update(
          QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
    }
  }
}

void TResultView::RequestMenuAtCurrentRow() {
  const QModelIndex current = currentIndex();
  QPoint pos(0, 0);
  if (current.isValid()) {
    // Scroll first: the rectangle read next is in viewport coordinates, which scrolling changes.
    scrollTo(current);
    const QRect row = FocusFrameRect();
    // The menu opens at the row's lower left. If the list is scrolled right and left is -120, x
    // becomes 0 and stays in view. With no current row the position is the viewport's corner.
    pos = QPoint(std::max(0, row.left()), row.bottom());
  }
  emit customContextMenuRequested(pos);
}
