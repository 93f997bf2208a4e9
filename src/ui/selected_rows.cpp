#include "ui/selected_rows.h"

#include <algorithm>

TSelectedRows::TSelectedRows(const QItemSelection& selection) {
  intervals_.reserve(static_cast<std::size_t>(selection.size()));
  for (const QItemSelectionRange& range : selection) {
    if (range.isValid()) intervals_.emplace_back(range.top(), range.bottom());
  }
  std::sort(intervals_.begin(), intervals_.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& interval : intervals_) {
    if (!merged.empty() && interval.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, interval.second);
    } else {
      merged.push_back(interval);
    }
  }
  intervals_ = std::move(merged);
}

bool TSelectedRows::Contains(int row) const {
  auto it =
      std::upper_bound(intervals_.begin(), intervals_.end(), row,
                       [](int value, const auto& interval) { return value < interval.first; });
  if (it == intervals_.begin()) return false;
  --it;
  return row <= it->second;
}

std::optional<int> TSelectedRows::First() const {
  if (intervals_.empty()) return std::nullopt;
  return intervals_.front().first;
}
