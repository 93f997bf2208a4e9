#pragma once
// The command line of logquery-cli.

#include <optional>
#include <stdexcept>
#include <string>

#include "logdata/actions.h"
#include "logdata/conditions.h"
#include "platform/native_path.h"
#include "query/window_ops.h"

struct TCliCondition {
  TCondKind kind = ckNone;
  std::u16string text;  // as given; the run trims it
};

struct TCliOptions {
  bool help = false;
  std::u16string baseDir;
  TDate begin{};
  TDate end{};
  TCliCondition conditions[2];
  bool actionChecks[kCmdCount] = {};
  std::optional<platform::NativePath> exportPath;
  bool count = false;  // the row count in place of the rows
};

// Thrown for a command line that does not follow the usage; what() says why.
class TCliUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

TCliOptions ParseCliOptions(int argc, const char* const* argv);

extern const char kCliUsage[];
