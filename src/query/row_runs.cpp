/*
 * Walks result rows in blocks of kRowsPerPump, pumping the window before each block. A query
 * started inside a pump can replace g_LogDataList, so the walk takes a TResultStamp first, checks
 * it after each pump and stops when it no longer holds. AppendRowRun can join the blocks' runs
 * again.
 */
#include "query/row_runs.h"

#include <algorithm>

#include "query/log_data_list.h"
#include "query/query_run.h"

namespace {
constexpr std::size_t kRowsPerPump = 100;
}

void AppendRowRun(TRowRuns& runs, std::size_t first, std::size_t end) {
  if (first >= end) return;
  if (!runs.empty() && runs.back().end == first) {
    runs.back().end = end;
  } else {
    runs.push_back({first, end});
  }
}

void NormalizeRowRuns(TRowRuns& runs) {
  std::sort(runs.begin(), runs.end(),
            [](const TRowRun& a, const TRowRun& b) { return a.first < b.first; });
  TRowRuns joined;
  joined.reserve(runs.size());
  for (const TRowRun& run : runs) {
    if (run.first >= run.end) continue;
    if (!joined.empty() && run.first <= joined.back().end) {
      // A run can lie inside the one before it, as [2, 4) in [0, 9), so the larger end is kept.
      joined.back().end = std::max(joined.back().end, run.end);
    } else {
      joined.push_back(run);
    }
  }
  runs = std::move(joined);
}

bool TResultStamp::Current() const {
  return generation == g_LogDataList.Generation() && !QueryRunActive();
}

TResultStamp StampResult() { return {g_LogDataList.Generation()}; }

bool WalkRowRuns(IWindowOps& window, std::size_t rows, IRowSelection* selection,
                 const std::function<void(std::size_t first, std::size_t end)>& visit) {
  const TResultStamp stamp = StampResult();
  for (std::size_t block = 0; block < rows; block += kRowsPerPump) {
    window.Pump();
    if (!stamp.Current()) return false;
    const std::size_t end = std::min({rows, block + kRowsPerPump, g_LogDataList.Count()});
    if (end <= block) break;
    if (!selection) {
      visit(block, end);
      continue;
    }
    const TRowRuns& selected = selection->SelectedRuns();
    // Finds the first run that ends after the block's start. For block 100 to 200 and runs [20,
    // 150) and [180, 190), the visits are [100, 150) and [180, 190).
    auto run = std::upper_bound(selected.begin(), selected.end(), block,
                                [](std::size_t row, const TRowRun& r) { return row < r.end; });
    for (; run != selected.end() && run->first < end; ++run) {
      visit(std::max(run->first, block), std::min(run->end, end));
    }
  }
  return true;
}
