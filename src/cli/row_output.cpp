#include "cli/row_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/file_write.h"
#include "query/log_data_list.h"
#include "query/row_export.h"
#include "query/row_text.h"

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
}

bool WriteRowsAsUtf8() {
  // Whatever went through stdio before must come first.
  if (std::fflush(stdout) != 0) return false;
  platform::FileWriter out;
  out.OpenStandardOutput();
  std::size_t capacity = kBlockBytes;
  auto block = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t used = 0;
  try {
    const std::size_t count = g_LogDataList.Count();
    for (std::size_t i = 0; i < count; ++i) {
      const TLogDataView rec = g_LogDataList.View(i);
      const std::size_t bound = RowLineUtf8Bound(rec) + 1;
      if (used + bound > capacity) {
        out.Write(std::string_view(block.get(), used));
        used = 0;
        if (bound > capacity) {
          capacity = std::max(bound, capacity * 2);
          block = std::make_unique_for_overwrite<char[]>(capacity);
        }
      }
      char* end = WriteRowLineUtf8(rec, block.get() + used);
      *end++ = '\n';
      used = static_cast<std::size_t>(end - block.get());
    }
    out.Write(std::string_view(block.get(), used));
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
