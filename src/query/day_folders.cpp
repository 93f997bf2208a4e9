#include "query/day_folders.h"

#include <string_view>

#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "platform/directory.h"

std::vector<TDirFileEntry> g_DirFileList;

std::string IntToStr2(std::int32_t n) {
  std::string text = std::to_string(n);
  if (n < 10) text.insert(text.begin(), '0');
  return text;
}

platform::NativePath GetDayDir(const platform::NativePath& base, int year, unsigned month,
                               unsigned day) {
  platform::NativePath path = base;
  path += std::to_string(year);
  path += '-';
  path += IntToStr2(static_cast<std::int32_t>(month));
  path += '-';
  path += IntToStr2(static_cast<std::int32_t>(day));
  return path;
}

std::string ExtractLastDirName(const std::string& dir) {
  std::string_view rest = dir;
  if (rest.empty()) return {};
  if (rest.back() == platform::kPathSeparator) rest.remove_suffix(1);
  const std::size_t sep = rest.rfind(platform::kPathSeparator);
  if (sep == std::string_view::npos) return {};
  return std::string(rest.substr(sep + 1));
}

void AddDirFile(const platform::NativePath& dir, const std::string& name) {
  const std::string key = ExtractLastDirName(dir);
  if (key.empty()) return;
  TDirFileEntry* entry = nullptr;
  for (TDirFileEntry& candidate : g_DirFileList) {
    if (SameTextAscii(std::string_view(candidate.name), std::string_view(key))) {
      entry = &candidate;
      break;
    }
  }
  if (!entry) {
    entry = &g_DirFileList.emplace_back();
    entry->name = key;
    entry->files = std::make_unique<TFileList>();
  }
  if (entry->files) entry->files->push_back(dir + name);
}

void ClearDirFileList() { g_DirFileList.clear(); }

bool IsLogFileName(const std::string& name) {
  if (name.find("Log-") == std::string::npos) return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  return SameTextAscii(std::string_view(name).substr(dot), std::string_view(".txt"));
}

void ScanDayDir(const platform::NativePath& dayDir, IWindowOps& window) {
  platform::NativePath dir = dayDir;
  if (dir.empty() || dir.back() != platform::kPathSeparator) dir += platform::kPathSeparator;

  const std::u16string dirText = platform::PathToText(dir);
  const std::vector<platform::DirEntry> entries = platform::ListDirectory(dir);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const platform::DirEntry& entry = entries[i];
    if (!entry.isDirectory && IsLogFileName(entry.name)) {
      window.SetStatusText(u"正在搜索：" + dirText + platform::PathToText(entry.name));
      AddDirFile(dir, entry.name);
    }
    if (i == 0) continue;
    window.Pump();
    if (g_boStopQuery) break;
  }
}
