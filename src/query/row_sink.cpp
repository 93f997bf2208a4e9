/*
 * Feeds raw lines one at a time to TakeLine, testing the stop flag before each one.
 */
#include "query/row_sink.h"

#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"

std::size_t IRowSink::TakeLines(TRawLines& lines, std::size_t maxLines) {
  std::size_t taken = 0;
  std::string_view line;
  for (; taken < maxLines && !lines.AtEnd() && !g_boStopQuery; ++taken) {
    lines.Next(line);
    TakeLine(line);
  }
  return taken;
}
