#pragma once
// The walk over a file's lines during a run: next candidate, its verdict on
// the bytes, else decode, parse and accept; store.

#include <cstddef>

#include "logdata/conditions.h"
#include "logdata/log_record.h"
#include "logdata/scan/candidate_finder.h"
#include "platform/code_page.h"
#include "query/row_sink.h"
#include "query/window_ops.h"

// Whether AcceptLogData passes every record: all actions checked, and
// neither condition tests anything.
bool AcceptsEveryRecord(const TSearchCondition& cond1, const TSearchCondition& cond2);

// What the walk needs for one run.
struct TLineScan {
  TLineScan(const TSearchCondition& condition1, const TSearchCondition& condition2)
      : cond1(condition1),
        cond2(condition2),
        finder(cond1, cond2),
        acceptsEveryLine(AcceptsEveryRecord(cond1, cond2)) {}

  TSearchCondition cond1;
  TSearchCondition cond2;
  TCandidateFinder finder;
  bool acceptsEveryLine;         // no line needs decoding or parsing
  platform::TDecodeBuffer text;  // the decoded line being parsed
  TLogDataView work;             // the parsed line; its texts are in `text`
  IRowSink* sink = nullptr;      // takes the accepted lines instead of g_LogDataList
};

// Walks the lines in [data, data + size): whole lines, ending right after a
// line break (a CR LF is never split) or at the end of the file. At least 64
// readable bytes of ARBITRARY value follow data + size (not necessarily
// zeros). `lineIndex` counts the file's lines across calls (pump at every
// 500th line, index 0 included). Accepted lines go to the scan's sink, or
// to g_LogDataList when it has none.
// Returns false when the file's data ended inside (an empty line) or a stop
// was seen; true when every line was walked and the next chunk should follow.
bool LineLoop(IWindowOps& window, TLineScan& scan, const char* data, std::size_t size,
              std::size_t& lineIndex);
