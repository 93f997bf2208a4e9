// The run's line walk (candidate finder, byte and text pre-tests, parse,
// acceptance) against the straightforward reading: split the bytes by the
// reading rules, decode and trim each line, ParseLogLine, AcceptLogData with
// the kinds and texts. A finding is any difference in the rows stored, so a
// line that the pre-tests rule out but the plain reading accepts is one, and
// so is a line accepted on its bytes that the plain reading rejects.
// The bytes reach the walk in chunks of whole lines cut where the input says,
// each followed by the bytes of the rest of the file and then garbage.
//
// Input: flags (vector paths; all actions), five bytes of action checks, two
// conditions (kind, text form, text length, text), a cut seed, then the data.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "logdata/actions.h"
#include "logdata/conditions.h"
#include "logdata/log_record.h"
#include "logdata/reference_reading.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"
#include "platform/cpu_features.h"
#include "query/line_loop.h"
#include "query/log_data_list.h"
#include "query/query_run.h"
#include "support/null_window.h"

namespace {

struct TCondition {
  TCondKind kind = ckNone;
  std::u16string text;
};

TCondition TakeCondition(fuzz::TInput& input) {
  TCondition cond;
  cond.kind = static_cast<TCondKind>(input.Byte() % 9) - 1;  // -1 to 7
  const std::uint8_t form = input.Byte();
  std::string bytes;
  for (std::size_t n = input.Byte() % 24; n > 0; --n)
    bytes.push_back(static_cast<char>(input.Byte()));
  cond.text = fuzz::TextOf(form, bytes);
  return cond;
}

// The positions after each break (not between a CR and its LF).
std::vector<std::size_t> LineStarts(std::string_view data) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && data[i + 1] != '\n')) starts.push_back(i + 1);
  }
  return starts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  g_boStopQuery = false;
  fuzz::TInput input(bytes, size);
  const std::uint8_t flags = input.Byte();
  platform::AllowVectorPaths(flags & 1);
  std::uint64_t checks = 0;
  for (int i = 0; i < 5; ++i) checks = checks << 8 | input.Byte();
  for (int i = 0; i < kCmdCount; ++i) g_CmdList[i].Check = (flags & 2) || (checks >> i & 1);
  const TCondition cond1 = TakeCondition(input);
  const TCondition cond2 = TakeCondition(input);
  std::uint32_t cutSeed = input.Byte() * 2654435761u + 7;
  const std::string_view data = input.Rest();

  std::vector<TLogData> expected;
  for (const std::string_view raw : PlainLines(data)) {
    TLogData rec;
    ParseLogLine(TrimView(platform::FromAnsi(raw)), rec);
    if (AcceptLogData(rec, cond1.kind, cond1.text, cond2.kind, cond2.text)) {
      expected.push_back(rec);
    }
  }

  ClearLogDataList();
  TNullWindow window;
  TLineScan scan(PrepareCondition(cond1.kind, cond1.text),
                 PrepareCondition(cond2.kind, cond2.text));
  std::vector<std::size_t> ends;
  for (const std::size_t start : LineStarts(data)) {
    cutSeed = cutSeed * 1103515245u + 12345u;
    if (cutSeed >> 29 == 0) ends.push_back(start);
  }
  ends.push_back(data.size());
  std::size_t lineIndex = 0;
  std::size_t from = 0;
  for (const std::size_t to : ends) {
    std::string buffer(data.substr(from));
    buffer.append(64, static_cast<char>(cutSeed >> 24 | 1));
    buffer.append(64, '\n');
    const bool more = LineLoop(window, scan, buffer.data(), to - from, lineIndex);
    from = to;
    if (!more) break;
  }

  fuzz::Check(g_LogDataList.Count() == expected.size(), "the walk stored another number of rows");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    fuzz::Check(SameFields(g_LogDataList.View(i), expected[i]), "the walk stored another row");
  }
  ClearLogDataList();
  for (TCmd& cmd : g_CmdList) cmd.Check = true;
  return 0;
}
