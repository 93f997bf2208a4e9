// logquery-cli: runs a query without a window and prints or exports its rows.

#include <exception>
#include <memory>
#include <string>

#include "cli/cli_options.h"
#include "cli/console_window.h"
#include "cli/row_output.h"
#include "logdata/text_utils.h"
#include "platform/file_identity.h"
#include "platform/file_write.h"
#include "platform/interrupt.h"
#include "platform/native_path.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "query/export_target.h"
#include "query/log_data_list.h"
#include "query/query_run.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as shells report it

void PrintError(const std::string& message) {
  platform::WriteStandardError("logquery-cli: " + message + "\n");
}

void PrintOutputError(const TCliOptions& options, const platform::FileWriteError& error) {
  PrintError(options.exportPath ? std::string(error.what())
                                : "cannot write to standard output: " + std::string(error.what()));
}

// The output of the rows, made before the run: an export target or a
// standard output that cannot take them fails before anything is read.
std::unique_ptr<TRowOutput> OpenRowOutput(const TCliOptions& options,
                                          const platform::NativePath& baseDir) {
  if (options.exportPath) {
    CheckExportTarget(*options.exportPath, {baseDir});
    return std::make_unique<TExportRowOutput>(*options.exportPath);
  }
  // Rows written into a log file of the query would be read back by it.
  const platform::FileStatus out = platform::StandardOutputStatus();
  if (out.kind == platform::FileKind::Regular) {
    CheckNotLogFile(out.identity, platform::NativePath("-"), {baseDir});
  }
  return std::make_unique<TUtf8RowOutput>();
}

int Run(const TCliOptions& options) {
  // The base as the query reads it.
  const platform::NativePath baseDir = platform::TextToPath(TrimView(options.baseDir));
  // Rows printed on the screen as they are found would break into the
  // progress line.
  const bool rowsOnScreen = !options.count && !options.exportPath && platform::StdoutIsTerminal();
  TConsoleWindow window(options, platform::StderrIsTerminal() && !rowsOnScreen);
  std::unique_ptr<TRowOutput> output;
  if (!options.count) {
    try {
      output = OpenRowOutput(options, baseDir);
    } catch (const platform::FileWriteError& error) {
      PrintOutputError(options, error);
      return kExitFailure;
    }
    window.CountRowsTakenBy(output.get());
  }
  try {
    ButtonStartClick(window, output.get());
    window.EndProgress();
    if (platform::Interrupted()) {
      // An export is left unwritten: its temporary goes with the output.
      PrintError("interrupted");
      return kExitInterrupted;
    }
    if (window.Prompted()) return kExitUsage;
    platform::WriteStandardError(platform::ToUtf8(window.StatusText()) + "\n");
    if (output) {
      output->Finish();
    } else if (!platform::WriteStandardOutput(std::to_string(g_LogDataList.Count()) + "\n")) {
      throw platform::FileWriteError("the count was not written");
    }
  } catch (const platform::FileWriteError& error) {
    window.EndProgress();
    PrintOutputError(options, error);
    return kExitFailure;
  }
  return 0;
}

int RunCommandLine(int argc, const char* const* argv) {
  platform::PrepareStandardStreams();
  platform::CatchInterrupts();
  TCliOptions options;
  try {
    options = ParseCliOptions(argc, argv);
  } catch (const TCliUsageError& error) {
    PrintError(error.what());
    platform::WriteStandardError(kCliUsage);
    return kExitUsage;
  }
  if (options.help) {
    platform::WriteStandardOutput(kCliUsage);
    return 0;
  }
  try {
    return Run(options);
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kExitFailure;
  }
}

}  // namespace

#ifdef _WIN32
// Windows passes the arguments as UTF-16 (-municode).
int wmain(int argc, wchar_t** argv) {
  const platform::WideArguments arguments(argc, argv);
  return RunCommandLine(arguments.Count(), arguments.Values());
}
#else
int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
#endif
