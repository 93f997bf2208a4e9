#pragma once
// The rows of an item selection as sorted, disjoint intervals: built once from
// the selection's ranges, so testing a row costs no more than a binary search
// however many rows are selected.

#include <QItemSelection>
#include <optional>
#include <utility>
#include <vector>

class TSelectedRows {
 public:
  TSelectedRows() = default;
  explicit TSelectedRows(const QItemSelection& selection);

  bool Contains(int row) const;
  // The lowest selected row, or none.
  std::optional<int> First() const;
  bool Empty() const { return intervals_.empty(); }

 private:
  std::vector<std::pair<int, int>> intervals_;  // [top, bottom], sorted, disjoint
};
