/*
 * Turns Qt selection ranges into half-open row runs, tests rows against them, and rebuilds them
 * for the row walk once the generation count has moved.
 */
#include "ui/selected_rows.h"

#include <algorithm>

TSelectedRows::TSelectedRows(const QItemSelection& selection) {
  runs_.reserve(static_cast<std::size_t>(selection.size()));
  for (const QItemSelectionRange& range : selection) {
    if (range.isValid() && range.top() >= 0) {
      // bottom() is inclusive while the run's end is not: rows 3 to 5 become {3, 6}.
      runs_.push_back(
          {static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()) + 1});
    }
  }
  NormalizeRowRuns(runs_);
}

bool TSelectedRows::Contains(int row) const {
  if (row < 0) return false;
  const std::size_t r = static_cast<std::size_t>(row);
  // Finds the first run ending after r, which needs sorted runs: with {3, 6} and {9, 10}, row 6
  // lands on the second, which starts too late.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), r,
                             [](std::size_t value, const TRowRun& run) { return value < run.end; });
  return it != runs_.end() && it->first <= r;
}

std::optional<int> TSelectedRows::First() const {
  if (runs_.empty()) return std::nullopt;
  return static_cast<int>(runs_.front().first);
}

const TRowRuns& TViewSelection::SelectedRuns() {
  // The constructor sets seen_ one behind the generation, so the first call reads the selection
  // too.
  if (seen_ != generation_) {
    rows_ = TSelectedRows(model_.selection());
    seen_ = generation_;
  }
  return rows_.Runs();
}
