#include "cli/row_output.h"

#include <cstdio>

#include "platform/file_write.h"
#include "query/log_data_list.h"
#include "query/row_export.h"
#include "query/row_text_bytes.h"

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
}

bool WriteRowsAsUtf8() {
  // Whatever went through stdio before must come first.
  if (std::fflush(stdout) != 0) return false;
  platform::FileWriter out;
  out.OpenStandardOutput();
  TRowLineWriter lines;
  try {
    const std::size_t count = g_LogDataList.Count();
    for (std::size_t i = 0; i < count; ++i) {
      lines.AppendUtf8(g_LogDataList, i, "\n");
      if (lines.Bytes().size() >= kBlockBytes) {
        out.Write(lines.Bytes());
        lines.Clear();
      }
    }
    out.Write(lines.Bytes());
    out.Close();
  } catch (const platform::FileWriteError&) {
    return false;
  }
  return true;
}

void ExportAllRows(IWindowOps& window, const platform::NativePath& path,
                   const platform::NativePath& baseDir) {
  const TExportRows rows = CollectExportRows(window, g_LogDataList.Count(), nullptr);
  ExportRows(rows, path, {baseDir});
}
