/*
 * Collects the log files of day folders in g_DirFileList, grouped by folder name. ScanDayDir lists
 * a folder, filters its entries through IsLogFileName and hands each hit to AddDirFile, which
 * creates the group on first use. Scanning does not empty the list, so groups build up until
 * ClearDirFileList is called.
 */
#include "query/day_folders.h"

#include <string_view>

#include "logdata/stop_flag.h"
#include "platform/directory.h"

std::vector<TDirFileEntry> g_DirFileList;

std::string IntToStr2(std::int32_t n) {
  std::string text = std::to_string(n);
  if (n < 10) text.insert(text.begin(), '0');
  return text;
}

platform::NativePath GetDayDir(const platform::NativePath& base, int year, unsigned month,
                               unsigned day) {
  const std::string name = std::to_string(year) + '-' +
                           IntToStr2(static_cast<std::int32_t>(month)) + '-' +
                           IntToStr2(static_cast<std::int32_t>(day));
  return base / platform::NativePath(name);
}

platform::NativePath ExtractLastDirName(const platform::NativePath& dir) {
  if (!dir.WithoutTrailingSeparator().HasSeparator()) return {};
  return dir.LastName();
}

void AddDirFile(const platform::NativePath& dir, const platform::NativePath& name) {
  const platform::NativePath key = ExtractLastDirName(dir);
  // A dir such as "2024-03-07/" with no parent part has no key, so its files are not recorded.
  if (key.Empty()) return;
  TDirFileEntry* entry = nullptr;
  // The key is the folder's own name without its parents, so folders named 2024-03-07 under two
  // bases share one entry.
  for (TDirFileEntry& candidate : g_DirFileList) {
    if (candidate.name.EqualsIgnoringAsciiCase(key)) {
      entry = &candidate;
      break;
    }
  }
  if (!entry) {
    entry = &g_DirFileList.emplace_back();
    entry->name = key;
    entry->files = std::make_unique<TFileList>();
  }
  // Once a reader has detached the list, later files for this name are dropped.
  if (entry->files) entry->files->push_back(dir / name);
}

void ClearDirFileList() { g_DirFileList.clear(); }

bool IsLogFileName(const platform::NativePath& name) {
  return name.Contains("Log-") && name.Extension().EqualsIgnoringAsciiCase(".txt");
}

void ScanDayDir(const platform::NativePath& dayDir, IWindowOps& window) {
  platform::Directory folder;
  folder.Open(dayDir.WithTrailingSeparator());
  ScanDayDir(folder, window);
}

void ScanDayDir(const platform::Directory& dayDir, IWindowOps& window) {
  const platform::NativePath dir = dayDir.Path().WithTrailingSeparator();
  const std::u16string dirText = platform::PathToText(dir);
  const std::vector<platform::DirEntry> entries = dayDir.List();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const platform::DirEntry& entry = entries[i];
    if (!entry.isDirectory && IsLogFileName(entry.name)) {
      window.SetStatusText(u"正在搜索：" + dirText + platform::PathToText(entry.name));
      AddDirFile(dir, entry.name);
    }
    if (i == 0) continue;
    window.Pump();
    // Tested right after the pump, where a stop can be clicked. The current entry has been
    // recorded by then, and what was found so far stays in the list.
    if (g_boStopQuery) break;
  }
}
