/*
 * Turns rows of g_LogDataList into copied text, one field's text or an exported file. Copying
 * reads the records during the walk itself. Exporting takes two steps: CollectExportRows fixes
 * only row indexes and a stamp, and ExportRows later reads the records if that stamp still holds.
 */
#include "query/row_export.h"

#include "query/export_target.h"
#include "query/export_writer.h"
#include "query/log_data_list.h"
#include "query/query_run.h"
#include "query/row_text.h"
#include "query/row_text_bytes.h"

void CopySelectedRows(IWindowOps& window, std::size_t rows, IRowSelection& selection,
                      ITextSink& sink) {
  TRowLineWriter lines;
  WalkRowRuns(window, rows, &selection, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      // The returned view points into buffers of `lines` that the next call reuses, so the sink
      // must take the text before it returns.
      sink.Append(lines.Utf16Line(g_LogDataList, i, u"\r\n"));
    }
  });
}

std::optional<std::u16string> RememberedFieldText(std::size_t rows, int column) {
  if (!g_SelectedItem) return std::nullopt;
  const std::size_t row = *g_SelectedItem;
  // `rows` is the caller's count and may differ from the list's, so the index must be below both.
  if (row >= rows || row >= g_LogDataList.Count()) return std::nullopt;
  return ColumnText(g_LogDataList.View(row), row, column);
}

TExportRows CollectExportRows(IWindowOps& window, std::size_t rows, IRowSelection* selection) {
  TExportRows fixed;
  fixed.stamp = StampResult();
  fixed.complete = WalkRowRuns(
      window, rows, selection,
      [&fixed](std::size_t first, std::size_t end) { AppendRowRun(fixed.runs, first, end); });
  return fixed;
}

void ExportRows(const TExportRows& rows, const platform::NativePath& path,
                const std::vector<platform::NativePath>& baseDirs) {
  CheckExportTarget(path, baseDirs);
  TExportWriter writer(path);
  // A query that replaced the result since the rows were fixed freed the
  // records they name: the file is then written without a line.
  if (rows.complete && rows.stamp.Current()) {
    for (const TRowRun& run : rows.runs) {
      for (std::size_t i = run.first; i < run.end && i < g_LogDataList.Count(); ++i) {
        writer.AddRow(g_LogDataList, i);
      }
    }
  }
  writer.Finish();
}
