#pragma once
// A taker of a run's rows as the run finds them, in place of the result
// list: the headless runner writes each one out at once, so its memory does
// not grow with the result.

#include <string_view>

class IRowSink {
 public:
  virtual ~IRowSink() = default;
  // The row of an accepted log line: its bytes without the line break, as
  // read, with kStoredLinePadding readable bytes after them.
  virtual void TakeLine(std::string_view line) = 0;
};
