#pragma once
// The rows of an item selection as sorted, disjoint runs: built once from the
// selection's ranges, so testing a row costs no more than a binary search
// however many rows are selected.

#include <QItemSelection>
#include <QItemSelectionModel>
#include <cstdint>
#include <optional>

#include "query/row_runs.h"

class TSelectedRows {
 public:
  TSelectedRows() = default;
  explicit TSelectedRows(const QItemSelection& selection);

  bool Contains(int row) const;
  // The lowest selected row, or none.
  std::optional<int> First() const;
  bool Empty() const { return runs_.empty(); }
  const TRowRuns& Runs() const { return runs_; }

 private:
  TRowRuns runs_;
};

// A list view's selection for the row walk: read again only when the
// selection changed, which `generation` counts.
class TViewSelection final : public IRowSelection {
 public:
  TViewSelection(const QItemSelectionModel& model, const std::uint64_t& generation)
      : model_(model), generation_(generation), seen_(generation - 1) {}
  const TRowRuns& SelectedRuns() override;

 private:
  const QItemSelectionModel& model_;
  const std::uint64_t& generation_;
  std::uint64_t seen_;
  TSelectedRows rows_;
};
