// logquery-cli: runs a query without a window and prints or exports its rows.

#include <exception>
#include <string>

#include "cli/cli_options.h"
#include "cli/console_window.h"
#include "cli/row_output.h"
#include "logdata/text_utils.h"
#include "platform/file_write.h"
#include "platform/native_path.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "query/export_target.h"
#include "query/query_run.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintError(const std::string& message) {
  platform::WriteStandardError("logquery-cli: " + message + "\n");
}

int Run(const TCliOptions& options) {
  // The base as the query reads it.
  const platform::NativePath baseDir = platform::TextToPath(TrimView(options.baseDir));
  if (options.exportPath) {
    // A target that cannot take the export fails before the query runs.
    try {
      CheckExportTarget(*options.exportPath, {baseDir});
      platform::CheckCanCreate(*options.exportPath);
    } catch (const platform::FileWriteError& error) {
      PrintError(error.what());
      return kExitFailure;
    }
  }
  TConsoleWindow window(options, platform::StderrIsTerminal());
  ButtonStartClick(window);
  window.EndProgress();
  if (window.Prompted()) return kExitUsage;
  platform::WriteStandardError(platform::ToUtf8(window.StatusText()) + "\n");

  if (options.exportPath) {
    try {
      ExportAllRows(window, *options.exportPath, baseDir);
    } catch (const platform::FileWriteError& error) {
      PrintError(error.what());
      return kExitFailure;
    }
  } else if (!WriteRowsAsUtf8()) {
    PrintError("cannot write to standard output");
    return kExitFailure;
  }
  return 0;
}

int RunCommandLine(int argc, const char* const* argv) {
  platform::PrepareStandardStreams();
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
