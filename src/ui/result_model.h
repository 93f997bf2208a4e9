#pragma once
// The result list's model: as many rows as the list was last given, each
// cell read from g_LogDataList when the view asks for it. Nothing is kept per row.

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>

class TResultModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TResultModel(QObject* parent = nullptr);

  // Resets the model to `rows` rows; every view drops its selection.
  void SetRowCount(std::size_t rows);
  std::size_t RowCount() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The ten texts of result row `row`, or none when the row is at or beyond
  // the number of records.
  static QStringList RowTexts(std::size_t row);

 private:
  std::size_t rows_ = 0;
};
