#include "query/line_loop.h"

#include <string_view>

#include "logdata/actions.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "query/log_data_list.h"

namespace {

constexpr std::size_t kPumpLines = 500;

bool TestsNothing(const TSearchCondition& cond) {
  return cond.kind <= 0 || cond.text.empty() || CondKindInfo(cond.kind).test == TCondTest::None;
}

// The stop test before each line, with a pump at every kPumpLines-th line.
// A stop clicked in the pump would cut the parse short and leave a record
// that no line holds; the line is not read at all instead.
bool MayReadLine(IWindowOps& window, std::size_t lineIndex) {
  if (g_boStopQuery) return false;
  if (lineIndex % kPumpLines == 0) window.Pump();
  return !g_boStopQuery;
}

void Keep(const TLineScan& scan, std::string_view line) {
  if (scan.sink) {
    scan.sink->TakeLine(line);
  } else {
    g_LogDataList.AddLine(line);
  }
}

// Keeps the lines that the finder accepts during its walk.
class TKeptLines final : public IAcceptedLineTaker {
 public:
  explicit TKeptLines(const TLineScan& scan) : scan_(scan) {}
  void TakeAccepted(std::string_view rawLine) override { Keep(scan_, rawLine); }

 private:
  const TLineScan& scan_;
};

// The walk when every line is a row: nothing to decode, parse or test. A
// sink takes the lines up to the next pump at once.
bool KeepEveryLine(IWindowOps& window, const TLineScan& scan, TRawLines& lines,
                   std::size_t& lineIndex) {
  std::string_view raw;
  while (!lines.AtEnd()) {
    if (!MayReadLine(window, lineIndex)) return false;
    if (scan.sink) {
      lineIndex += scan.sink->TakeLines(lines, kPumpLines - lineIndex % kPumpLines);
      continue;
    }
    ++lineIndex;
    lines.Next(raw);
    g_LogDataList.AddLine(raw);
  }
  return !lines.EndedAtEmptyLine();
}

}  // namespace

bool AcceptsEveryRecord(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  return g_CmdList[0].Check && TestsNothing(cond1) && TestsNothing(cond2);
}

bool LineLoop(IWindowOps& window, TLineScan& scan, const char* data, std::size_t size,
              std::size_t& lineIndex) {
  TRawLines lines(data, size);
  if (scan.acceptsEveryLine) return KeepEveryLine(window, scan, lines, lineIndex);
  TCandidateFinder& finder = scan.finder;
  finder.Reset(lines);
  TKeptLines kept(scan);
  std::string_view raw;
  while (!lines.AtEnd()) {
    if (!MayReadLine(window, lineIndex)) return false;
    // Lines that cannot match, up to the next pump; those accepted on the
    // way are kept.
    const std::size_t skipped =
        finder.SkipToCandidate(lines, kPumpLines - lineIndex % kPumpLines, &kept);
    if (skipped > 0) {
      lineIndex += skipped;
      // The line it stopped before is read at once unless a pump is due or
      // a stop was seen (a console interrupt: rows kept in the walk).
      if (lineIndex % kPumpLines == 0 || lines.AtEnd() || !finder.StoppedAt(lines) ||
          g_boStopQuery) {
        continue;
      }
    }
    ++lineIndex;
    lines.Next(raw);
    const TLineVerdict verdict = finder.BytesVerdict(raw);
    if (verdict == TLineVerdict::Reject) continue;
    if (verdict == TLineVerdict::Accept) {
      Keep(scan, raw);
      continue;
    }
    const std::u16string_view line = TrimView(platform::DecodeAnsiInto(raw, scan.text));
    if (!finder.TextMayMatch(line)) continue;
    ParseLogLine(line, scan.work);
    if (AcceptLogData(scan.work, scan.cond1, scan.cond2)) Keep(scan, raw);
  }
  return !lines.EndedAtEmptyLine();
}
