#include "query/line_loop.h"

#include <string_view>

#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "query/log_data_list.h"

namespace {

constexpr std::size_t kPumpLines = 500;

}  // namespace

bool LineLoop(IWindowOps& window, TLineScan& scan, const char* data, std::size_t size,
              std::size_t& lineIndex) {
  TRawLines lines(data, size);
  TCandidateFinder& finder = scan.finder;
  finder.Reset(lines);
  std::string_view raw;
  while (!lines.AtEnd()) {
    if (g_boStopQuery) return false;
    if (lineIndex % kPumpLines == 0) {
      window.Pump();
      // A stop clicked in this pump would cut the parse short and leave a
      // record that no line holds; the line is not parsed at all instead.
      if (g_boStopQuery) return false;
    }
    // Lines that cannot match, up to the next pump.
    const std::size_t skipped = finder.SkipToCandidate(lines, kPumpLines - lineIndex % kPumpLines);
    if (skipped > 0) {
      lineIndex += skipped;
      continue;
    }
    ++lineIndex;
    lines.Next(raw);
    if (!finder.BytesMayMatch(raw)) continue;
    const std::u16string_view line = TrimView(platform::DecodeAnsiInto(raw, scan.text));
    if (!finder.TextMayMatch(line)) continue;
    ParseLogLine(line, scan.work);
    if (AcceptLogData(scan.work, scan.cond1, scan.cond2)) g_LogDataList.Add(scan.work);
  }
  return !lines.EndedAtEmptyLine();
}
