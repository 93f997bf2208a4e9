#pragma once
// The result list's column header. It paints its sections without asking the
// selection model whether a whole column is selected: QHeaderView asks that
// for every section it paints, at a cost that grows with the number of rows.

#include <QHeaderView>

class TResultHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TResultHeader(QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
