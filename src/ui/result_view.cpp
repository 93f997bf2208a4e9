#include "ui/result_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

TResultView::TResultView(QWidget* parent) : QTableView(parent) {}

void TResultView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit LeftClicked();
}

void TResultView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    event->ignore();
    return;
  }
  QTableView::keyPressEvent(event);
}
