#pragma once
// The result list's copy and export commands, for every window: the window
// gives the rows as a count and a selection, a pump, and where the text or
// the file goes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_path.h"
#include "query/row_runs.h"
#include "query/window_ops.h"

// Where copied text goes, piece by piece, in the form the clipboard keeps.
class ITextSink {
 public:
  virtual ~ITextSink() = default;
  virtual void Append(std::u16string_view text) = 0;
};

// Appends the line of each selected row, ended by CR LF, reading each row
// before the next pump. A query started inside a pump ends the text with the
// rows read before it.
void CopySelectedRows(IWindowOps& window, std::size_t rows, IRowSelection& selection,
                      ITextSink& sink);

// Text of `column` (5 to 8 on the popup menu) of the remembered row, or none
// when no row is remembered or it is not among the first `rows` rows.
std::optional<std::u16string> RememberedFieldText(std::size_t rows, int column);

// Rows fixed for an export, read only when the file is written.
struct TExportRows {
  TRowRuns runs;
  TResultStamp stamp;
  bool complete = false;  // the walk was not cut short by a query
};

// The rows (selected ones when `selection` is given) as runs, walked with pumps.
TExportRows CollectExportRows(IWindowOps& window, std::size_t rows, IRowSelection* selection);

// Writes the rows' lines, each ended by CR LF, in code page 936 ("?" for what
// it lacks), creating or replacing the file at `path`. When the result was
// replaced since the rows were fixed, the file is written without a line.
// Refuses a log file of `baseDirs` (see CheckExportTarget) and anything but a
// regular file or a new name. Throws platform::FileWriteError; a failure
// leaves the file as it was.
void ExportRows(const TExportRows& rows, const platform::NativePath& path,
                const std::vector<platform::NativePath>& baseDirs);
