#include "cli/row_output.h"

#include <string>
#include <vector>

#include "platform/native_path.h"
#include "query/log_data_list.h"
#include "query/row_text.h"

namespace {

constexpr std::size_t kBlockUnits = std::size_t{1} << 16;

bool WriteBlock(std::FILE* out, const std::u16string& block) {
  const std::string bytes = platform::ToUtf8(block);
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

bool WriteRowsAsUtf8(std::FILE* out) {
  std::u16string block;
  block.reserve(kBlockUnits + 1024);
  const std::size_t count = g_LogDataList.Count();
  for (std::size_t i = 0; i < count; ++i) {
    AppendRowLine(g_LogDataList.View(i), block);
    block.push_back(u'\n');
    if (block.size() >= kBlockUnits) {
      if (!WriteBlock(out, block)) return false;
      block.clear();
    }
  }
  if (!block.empty() && !WriteBlock(out, block)) return false;
  return std::fflush(out) == 0;
}

void ExportAllRows(const platform::NativePath& path) {
  const std::size_t count = g_LogDataList.Count();
  std::vector<std::u16string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) lines.push_back(RowLine(g_LogDataList.View(i)));
  WriteExportFile(path, lines);
}
