#pragma once
// Day folders of the log tree and the discovery of their log files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/native_path.h"
#include "query/window_ops.h"

using TFileList = std::vector<platform::NativePath>;

struct TDirFileEntry {
  platform::NativePath name;         // the folder's own name
  std::unique_ptr<TFileList> files;  // null once detached by a reader
};

// Folders searched last, each with the log files found in it.
extern std::vector<TDirFileEntry> g_DirFileList;

// Decimal form of n, with one "0" in front when n is below 10.
std::string IntToStr2(std::int32_t n);
// base (ending with the separator) followed by YYYY-MM-DD, without a trailing separator.
platform::NativePath GetDayDir(const platform::NativePath& base, int year, unsigned month,
                               unsigned day);
// The last folder name of `dir`; one trailing separator is dropped first.
// Empty when `dir` holds no other separator.
platform::NativePath ExtractLastDirName(const platform::NativePath& dir);
// Records dir followed by name under the entry named after dir's last folder.
void AddDirFile(const platform::NativePath& dir, const platform::NativePath& name);
// Frees every file list still attached and removes all entries.
void ClearDirFileList();
// Adds every log file of dayDir (not a directory, name holding "Log-",
// extension ".txt" in any case) to g_DirFileList, in name order, with a status
// text for each. Pumps after every entry but the first and stops once
// g_boStopQuery is set.
void ScanDayDir(const platform::NativePath& dayDir, IWindowOps& window);
// The same for a day folder that is open already.
void ScanDayDir(const platform::Directory& dayDir, IWindowOps& window);

// Whether a directory entry's name makes it a log file (given it is no directory).
bool IsLogFileName(const platform::NativePath& name);
