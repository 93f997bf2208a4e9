#pragma once
// Runs of result rows and the walk over them that the copy and export
// commands share: the window pumps as it goes, and a query started inside a
// pump can replace the rows under the walk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "query/window_ops.h"

// Rows first to end - 1.
struct TRowRun {
  std::size_t first = 0;
  std::size_t end = 0;
  friend bool operator==(const TRowRun&, const TRowRun&) = default;
};
using TRowRuns = std::vector<TRowRun>;

// Appends [first, end), joined to the last run when it follows it directly.
void AppendRowRun(TRowRuns& runs, std::size_t first, std::size_t end);
// Sorts the runs and joins those that overlap or touch; empty runs go.
void NormalizeRowRuns(TRowRuns& runs);

// The selected rows of a list, as the window keeps them.
class IRowSelection {
 public:
  virtual ~IRowSelection() = default;
  // Sorted, disjoint runs; read again after every pump, since the selection
  // can change only there.
  virtual const TRowRuns& SelectedRuns() = 0;
};

// Which result the rows belong to: the walk and whatever reads the rows it
// fixed check it before reading a record.
struct TResultStamp {
  std::uint64_t generation = 0;
  // The rows are still those of the result stamped, and no query is running.
  bool Current() const;
};
TResultStamp StampResult();

// Calls `visit` with each run of the first `rows` rows (of the selected ones
// when `selection` is given), in row order, pumping `window` before every
// 100th row (row 0 included); a run never spans a pump, and no row past the
// result list's end is passed. Returns false when a query replaced the rows
// inside a pump: the walk ends there, passing no row of the new result.
bool WalkRowRuns(IWindowOps& window, std::size_t rows, IRowSelection* selection,
                 const std::function<void(std::size_t first, std::size_t end)>& visit);
