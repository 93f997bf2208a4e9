/*
 * Edits and queries a sorted list of half-open row runs, mostly by binary search. An edit swaps
 * the runs it touches for at most two new ones, which keeps the list sorted, disjoint and merged;
 * the lookups rely on that order.
 */
#include "ui_win32/selection_runs.h"

#include <algorithm>

void TSelectionRuns::Set(std::size_t first, std::size_t end, bool selected) {
  if (first >= end) return;
  // The runs that touch [first, end) (adjacent ones too, so that runs merge).
  auto begin = std::lower_bound(runs_.begin(), runs_.end(), first,
                                [](const TRowRun& run, std::size_t row) { return run.end < row; });
  auto last = std::upper_bound(begin, runs_.end(), end,
                               [](std::size_t row, const TRowRun& run) { return row < run.first; });
  TRowRuns replacement;
  if (selected) {
    std::size_t lo = first;
    std::size_t hi = end;
    if (begin != last) {
      // With [0, 3) and [5, 8) held, selecting [3, 5) touches both and leaves the single run [0,
      // 8).
      lo = std::min(lo, begin->first);
      hi = std::max(hi, std::prev(last)->end);
    }
    replacement.push_back({lo, hi});
  } else {
    for (auto it = begin; it != last; ++it) {
      // Clearing [3, 5) in [0, 10) keeps [0, 3) and [5, 10); a run that is merely adjacent is put
      // back whole.
      if (it->first < first) replacement.push_back({it->first, first});
      if (it->end > end) replacement.push_back({end, it->end});
    }
  }
  const auto at = runs_.erase(begin, last);
  runs_.insert(at, replacement.begin(), replacement.end());
}

bool TSelectionRuns::Contains(std::size_t row) const {
  auto it =
      std::upper_bound(runs_.begin(), runs_.end(), row,
                       [](std::size_t value, const TRowRun& run) { return value < run.first; });
  if (it == runs_.begin()) return false;
  // Runs are disjoint, so only the last one starting at or before `row` can hold it.
  return row < std::prev(it)->end;
}

std::optional<std::size_t> TSelectionRuns::First() const {
  if (runs_.empty()) return std::nullopt;
  return runs_.front().first;
}

bool TSelectionRuns::Covers(std::size_t rows) const {
  std::size_t selected = 0;
  for (const TRowRun& run : runs_) {
    selected += run.end - run.first;
    if (selected >= rows) return true;
  }
  return rows == 0;
}
