#pragma once
// A taker of a run's rows as the run finds them, in place of the result
// list: the headless runner writes each one out at once, so its memory does
// not grow with the result.

#include <cstddef>
#include <string_view>

class TRawLines;

class IRowSink {
 public:
  virtual ~IRowSink() = default;
  // The row of an accepted log line: its bytes without the line break, as
  // read, with kStoredLinePadding readable bytes after them.
  virtual void TakeLine(std::string_view line) = 0;
  // The rows of the next lines of `lines`, every one accepted: up to
  // `maxLines` of them, none once a stop is seen before a line (TakeLine
  // may see one). Returns how many were taken. The data of `lines` has
  // kStoredLinePadding readable bytes after it.
  virtual std::size_t TakeLines(TRawLines& lines, std::size_t maxLines);
};
