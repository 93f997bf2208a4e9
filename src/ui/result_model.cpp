/*
 * Feeds the result list straight from g_LogDataList, turning a cell into text when it is asked
 * for. The row count is set apart from the records through SetRowCount, so the two can differ, and
 * each read checks the row against the record count first.
 */
#include "ui/result_model.h"

#include <climits>

#include "query/log_data_list.h"
#include "query/row_text.h"
#include "ui/qt_text.h"

TResultModel::TResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TResultModel::SetRowCount(std::size_t rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int TResultModel::rowCount(const QModelIndex& parent) const {
  // A flat table: cells have no child rows.
  if (parent.isValid()) return 0;
  // Qt counts rows in int, so a larger count is capped at INT_MAX here, while RowCount() still
  // gives the full number.
  return rows_ > INT_MAX ? INT_MAX : static_cast<int>(rows_);
}

int TResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // A row without a record shows as an empty cell.
  if (row >= g_LogDataList.Count()) return {};
  return ToQString(ColumnText(g_LogDataList.View(row), row, index.column()));
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return ToQString(kColumnHeaders[section]);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QStringList TResultModel::RowTexts(std::size_t row) {
  QStringList texts;
  if (row >= g_LogDataList.Count()) return texts;
  // One record view serves all columns of the row.
  const TLogDataView rec = g_LogDataList.View(row);
  for (int column = 0; column < kColumnCount; ++column) {
    texts.append(ToQString(ColumnText(rec, row, column)));
  }
  return texts;
}
