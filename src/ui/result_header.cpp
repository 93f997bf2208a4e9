/*
 * Paints each section by filling a style option by hand and passing it to the current style,
 * without the base class's hover, pressed and sort-arrow states.
 */
#include "ui/result_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

TResultHeader::TResultHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void TResultHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader option;
  initStyleOption(&option);
  if (window()->isActiveWindow()) option.state |= QStyle::State_Active;
  option.rect = rect;
  option.section = logicalIndex;
  option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  option.textAlignment = defaultAlignment();
  option.iconAlignment = Qt::AlignVCenter;
  const int visual = visualIndex(logicalIndex);
  const int last = count() - 1;
  // The style draws edges by position. With ten sections, visual index 0 is Beginning, 9 is End
  // and the rest Middle. The visual index is used because it gives the place on screen.
  if (last == 0) {
    option.position = QStyleOptionHeader::OnlyOneSection;
  } else if (visual == 0) {
    option.position = QStyleOptionHeader::Beginning;
  } else if (visual == last) {
    option.position = QStyleOptionHeader::End;
  } else {
    option.position = QStyleOptionHeader::Middle;
  }
  option.selectedPosition = QStyleOptionHeader::NotAdjacent;
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
}
