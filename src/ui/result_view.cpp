#include "ui/result_view.h"

#include <QMouseEvent>

TResultView::TResultView(QWidget* parent) : QTableView(parent) {}

void TResultView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit LeftClicked();
}
