#pragma once
// Writes synthetic log trees: one folder per day under a base directory, each
// holding several log files named as the server names them (Log-HH-MM.txt),
// and, unless turned off, files and a folder that log file discovery must
// ignore. The same options give the same tree byte for byte.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace loggen {

inline constexpr double kBytesPerMb = 1024.0 * 1024.0;
inline constexpr int kMaxFilesPerDay = 96;

struct TTreeOptions {
  std::filesystem::path outDir;
  std::chrono::sys_days begin{};
  int days = 1;
  double mbPerDay = 1.0;  // bytes of the day's log files, 1 MB = 2^20 bytes
  std::uint64_t seed = 1;
  int filesPerDay = 6;
  // Edge-case lines inside the log files, and edge-case log files (empty, a
  // first empty line, a capital extension, a hidden name, no final break, an
  // empty line followed by lines a reader must not deliver).
  bool edgeCases = false;
  // Per day: log-1.txt, LOG-2.txt, Log-1.txt.bak, Log-3.text, Log-4, readme.txt
  // and a folder Log-sub.txt with a log file inside, none of them a log file of
  // the day. Each holds lines with the probe name and the probe item ID.
  bool decoys = true;
  int threads = 0;  // 0: one per processor
};

// What a reader delivers from the tree's log files (decoys not counted).
struct TTreeStats {
  std::uint64_t logFiles = 0;
  std::uint64_t lines = 0;         // lines delivered, up to the first empty line of each file
  std::uint64_t bytes = 0;         // bytes of the log files
  std::uint64_t probeIdLines = 0;  // delivered lines carrying kProbeItemId
};

struct TLogFileSpec {
  std::string date;  // YYYY-MM-DD, also the day of the time stamps
  int firstSecond = 0;
  int endSecond = 86400;         // time stamps rise from firstSecond to before endSecond
  std::uint64_t byteBudget = 0;  // lines are written until the file reaches it
  std::uint64_t seed = 1;
  bool edgeCases = false;
  std::int64_t probeIdLine = -1;  // the line given kProbeItemId, when reached
  enum class TEnding { CrLf, NoBreak, LoneCr, EmptyLineThenTail } ending = TEnding::CrLf;
};

// Writes one log file. Throws std::runtime_error when it cannot be written.
TTreeStats WriteLogFile(const std::filesystem::path& path, const TLogFileSpec& spec);

// Writes the whole tree, creating folders as needed. Throws std::runtime_error.
TTreeStats WriteTree(const TTreeOptions& options);

// YYYY-MM-DD of a day.
std::string DayName(std::chrono::sys_days day);

}  // namespace loggen
