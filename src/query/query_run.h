#pragma once
// The query run: what the Start/Stop button does.

#include <cstdint>
#include <optional>
#include <string>

#include "query/row_sink.h"
#include "query/window_ops.h"

// A run is in progress and has not been asked to stop.
extern bool g_boQuerying;
// The base directory as the latest validation read it, with a trailing separator.
extern std::u16string g_sBaseDir;
extern std::uint32_t g_dwStartTick;
// Result row remembered at the last click on the list, or none.
extern std::optional<std::size_t> g_SelectedItem;

// The Start/Stop toggle and the whole run. A click while a stopped run is
// still unwinding is ignored. An exception from inside a run still runs the
// finish actions and frees what the run holds, then leaves the handler.
// With `rows`, each row found goes to it instead of g_LogDataList, which
// the run leaves empty.
void ButtonStartClick(IWindowOps& window, IRowSink* rows = nullptr);
// Whether a run is on the stack (Running or Stopping).
bool QueryRunActive();

void ClearLogDataList();
// Whole days from begin to end, 0 when not positive.
int GetDayCount(TDate end, TDate begin);
