/*
 * Keeps an export from landing on a log file of the searched base directories. Both checks walk
 * the day folders through ForEachDayFolder and throw through Refuse on the first match; returning
 * normally means that none was found. CheckExportTarget compares name and folder, which also
 * covers a file not yet created, and then file identity, which catches a hard link under another
 * name. CheckNotLogFile has an identity alone to go by.
 */
#include "query/export_target.h"

#include <algorithm>

#include "platform/directory.h"
#include "platform/file_identity.h"
#include "platform/file_write.h"
#include "query/day_folders.h"

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void Refuse(const platform::NativePath& target) {
  throw platform::FileWriteError("无法写入文件“" + platform::ToUtf8(platform::PathToText(target)) +
                                 "”：这是日记目录中的日记文件");
}

}  // namespace

bool IsDayFolderName(const std::string& name) {
  const std::size_t n = name.size();
  // Measured from the end, as the year's length may vary: in "2024-03-07" n is 10 and the dashes
  // are at 7 and 4. The test n >= 7 must come first, since n - 6 would wrap for a shorter name.
  // Only digits are checked, not ranges, so "2024-13-45" passes too.
  return n >= 7 && name[n - 3] == '-' && name[n - 6] == '-' &&
         AllDigits(std::string_view(name).substr(n - 2)) &&
         AllDigits(std::string_view(name).substr(n - 5, 2)) &&
         AllDigits(std::string_view(name).substr(0, n - 6));
}

namespace {

// Calls visit(dayDir) for each day folder of `baseDirs`.
template <typename Visit>
void ForEachDayFolder(const std::vector<platform::NativePath>& baseDirs, Visit visit) {
  for (const platform::NativePath& baseDir : baseDirs) {
    if (baseDir.Empty()) continue;
    const platform::NativePath base = baseDir.WithTrailingSeparator();
    for (const platform::DirEntry& day : platform::ListDirectory(base)) {
      if (!day.isDirectory || !IsDayFolderName(day.name.Bytes())) continue;
      const platform::NativePath dayDir = (base / day.name).WithTrailingSeparator();
      visit(dayDir);
    }
  }
}

// Whether `file` is one of the log files of `dayDir`.
bool IsLogFileIn(const platform::NativePath& dayDir, const platform::FileIdentity& file) {
  for (const platform::DirEntry& entry : platform::ListDirectory(dayDir)) {
    if (entry.isDirectory || !IsLogFileName(entry.name)) continue;
    if (platform::StatusOf(dayDir / entry.name).identity == file) return true;
  }
  return false;
}

}  // namespace

void CheckExportTarget(const platform::NativePath& target,
                       const std::vector<platform::NativePath>& baseDirs) {
  const platform::NativePath resolved = platform::FinalLinkTarget(target);
  // A path ending in a separator names no file, so the name stays empty and fails the log name
  // test.
  const platform::NativePath name =
      resolved.EndsWithSeparator() ? platform::NativePath() : resolved.LastName();
  // A bare file name lies in the current directory, which "." lets StatusOf identify.
  const platform::NativePath folder =
      resolved.HasSeparator() ? resolved.Folder() : platform::NativePath(".");
  const platform::FileStatus folderStatus = platform::StatusOf(folder);
  const platform::FileStatus targetStatus = platform::StatusOf(resolved);
  // A log file's name in a day folder is refused before the file exists.
  const bool logNameInFolder =
      IsLogFileName(name) && folderStatus.kind == platform::FileKind::Directory;
  ForEachDayFolder(baseDirs, [&](const platform::NativePath& dayDir) {
    // Identity matches the folder however its path is spelled. It is compared only when the
    // target's folder was found to be a directory.
    if (logNameInFolder && platform::StatusOf(dayDir).identity == folderStatus.identity) {
      Refuse(target);
    }
    if (targetStatus.kind == platform::FileKind::Regular &&
        IsLogFileIn(dayDir, targetStatus.identity)) {
      Refuse(target);
    }
  });
}

void CheckNotLogFile(const platform::FileIdentity& file, const platform::NativePath& shownName,
                     const std::vector<platform::NativePath>& baseDirs) {
  ForEachDayFolder(baseDirs, [&](const platform::NativePath& dayDir) {
    if (IsLogFileIn(dayDir, file)) Refuse(shownName);
  });
}
