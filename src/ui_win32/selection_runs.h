#pragma once
// The selected rows of the result list as sorted, disjoint runs [first, end),
// kept up to date from the list view's notifications: selecting or clearing
// any number of rows costs a few run edits, never a step per row.

#include <cstddef>
#include <optional>

#include "query/row_runs.h"

class TSelectionRuns {
 public:
  void Clear() { runs_.clear(); }
  // Rows [first, end) become selected, or not.
  void Set(std::size_t first, std::size_t end, bool selected);

  bool Contains(std::size_t row) const;
  // The lowest selected row, or none.
  std::optional<std::size_t> First() const;
  bool Empty() const { return runs_.empty(); }
  // Whether at least `rows` rows are selected.
  bool Covers(std::size_t rows) const;
  const TRowRuns& Runs() const { return runs_; }

 private:
  TRowRuns runs_;
};
