/*
 * Writes a tree in two phases. On the calling thread, WriteTree creates the day folders, the
 * decoys and the extra edge-case files, and queues one task for each regular log file; worker
 * threads then take tasks from a shared counter and run WriteLogFile. A task carries its own seed,
 * time window and byte budget, so neither the number of threads nor the order of finishing affects
 * the bytes. The counts meet in one total, guarded by a mutex while the workers run.
 */
#include "loggen/tree_writer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "loggen/line_maker.h"
#include "loggen/pools.h"
#include "loggen/rng.h"

namespace loggen {
namespace {

constexpr std::size_t kFlushSize = 1 << 20;

// Binary mode keeps CR and LF bytes exactly as generated. An existing file is overwritten, but
// files of an earlier run under other names stay in the folder.
std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");  // Windows paths are UTF-16
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

// Owns the open file. Call Close on success: it reports a failure to write out buffered bytes,
// while the destructor closes silently and serves the paths left by an exception. Write must not
// follow Close.
class TOutFile {
 public:
  explicit TOutFile(const std::filesystem::path& path) : path_(path), file_(OpenForWriting(path)) {
    if (!file_) throw std::runtime_error("cannot create " + path.string());
  }
  ~TOutFile() {
    if (file_) std::fclose(file_);
  }
  void Write(std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
      throw std::runtime_error("cannot write " + path_.string());
  }
  void Close() {
    const bool ok = std::fclose(file_) == 0;
    // Cleared before the throw, so the destructor does not close the file a second time.
    file_ = nullptr;
    if (!ok) throw std::runtime_error("cannot write " + path_.string());
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
};

void Add(TTreeStats& total, const TTreeStats& part) {
  total.logFiles += part.logFiles;
  total.lines += part.lines;
  total.bytes += part.bytes;
  total.probeIdLines += part.probeIdLines;
}

// Seconds are dropped: 20700 gives Log-05-45.txt. Names stay distinct within a day because at most
// 96 files leave at least 900 seconds between two starts.
std::string TimeName(int second) {
  char name[32];
  std::snprintf(name, sizeof name, "Log-%02d-%02d.txt", second / 3600, second / 60 % 60);
  return name;
}

// A few lines for a file that discovery must ignore, probes included.
void WriteDecoy(const std::filesystem::path& path, const std::string& date, std::uint64_t seed) {
  TLineMaker maker(seed);
  std::string text;
  for (int i = 0; i < 20; ++i) {
    TLineOverrides overrides;
    overrides.probeName = i == 5;
    if (i == 9) overrides.itemId = kProbeItemId;
    maker.AppendLine(text, date, 3600 + i, overrides);
  }
  TOutFile out(path);
  out.Write(text);
  out.Close();
}

void WriteDecoys(const std::filesystem::path& dayDir, const std::string& date, std::uint64_t seed) {
  static constexpr const char* kNames[] = {"log-1.txt",  "LOG-2.txt", "Log-1.txt.bak",
                                           "Log-3.text", "Log-4",     "readme.txt"};
  std::uint64_t key = 0;
  for (const char* name : kNames) WriteDecoy(dayDir / name, date, MixSeed(seed, 0xDEC0, ++key));
  // A folder with a log file's name, holding a file with a regular log name: only a search that
  // descends into it would find that file.
  const auto sub = dayDir / "Log-sub.txt";
  std::filesystem::create_directories(sub);
  WriteDecoy(sub / "Log-00-00.txt", date, MixSeed(seed, 0xDEC0, ++key));
}

// Small log files with edge cases of their own.
TTreeStats WriteEdgeCaseFiles(const std::filesystem::path& dayDir, const std::string& date,
                              std::uint64_t seed) {
  TTreeStats stats;
  {
    TOutFile empty(dayDir / "Log-empty.txt");
    empty.Close();
    // An empty file still counts as a log file, with no lines and no bytes.
    stats.logFiles += 1;
  }
  TLogFileSpec spec;
  spec.date = date;
  spec.byteBudget = 4000;
  spec.edgeCases = true;
  spec.seed = MixSeed(seed, 0xED6E, 1);
  Add(stats, WriteLogFile(dayDir / "Log-99-99.TXT", spec));
  spec.seed = MixSeed(seed, 0xED6E, 2);
  Add(stats, WriteLogFile(dayDir / ".Log-hidden.txt", spec));
  {
    // A first empty line: nothing of this file is delivered.
    TLineMaker maker(MixSeed(seed, 0xED6E, 3));
    std::string text = "\r\n";
    maker.AppendLine(text, date, 100, TLineOverrides{kProbeItemId, true});
    TOutFile out(dayDir / "xLog-first-empty.txt");
    out.Write(text);
    out.Close();
    stats.logFiles += 1;
    // The bytes count although no line does, since the line after the empty one is never
    // delivered.
    stats.bytes += text.size();
  }
  return stats;
}

}  // namespace

std::string DayName(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd(day);
  char name[32];
  std::snprintf(name, sizeof name, "%d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return name;
}

TTreeStats WriteLogFile(const std::filesystem::path& path, const TLogFileSpec& spec) {
  TTreeStats stats;
  stats.logFiles = 1;
  TLineMaker maker(spec.seed);
  // A stream apart from the maker's, so the choice of edge-case lines does not draw from the
  // values of the lines.
  TRng rng(MixSeed(spec.seed, 0xED6E));
  TOutFile out(path);
  std::string buffer;
  buffer.reserve(kFlushSize + 4096);
  const std::uint64_t budget = std::max<std::uint64_t>(spec.byteBudget, 1);
  const std::int64_t window = std::max(spec.endSecond - spec.firstSecond, 1);
  std::uint64_t written = 0;
  std::int64_t line = 0;
  // The size is tested before a line is added, so the file may pass the budget by part of its last
  // line. A budget of 0 writes no line.
  while (written + buffer.size() < spec.byteBudget) {
    // Flushed before a line is added, so the last line is still in the buffer.
    if (buffer.size() >= kFlushSize) {
      out.Write(buffer);
      written += buffer.size();
      buffer.clear();
    }
    const std::uint64_t at = written + buffer.size();
    // Time follows the share of the budget already used: at byte 1000 of 4000 in a window of 86400
    // seconds, the stamp is firstSecond + 21600. The share stays below 1, so the stamp stays
    // before the end of the window.
    const int second =
        spec.firstSecond +
        static_cast<int>(static_cast<std::int64_t>(static_cast<double>(at) / budget * window));
    if (spec.edgeCases && (line % 97 == 3 || rng.Chance(5))) {
      maker.AppendEdgeCaseLine(buffer, spec.date, second);
    } else {
      TLineOverrides overrides;
      if (line == spec.probeIdLine) {
        overrides.itemId = kProbeItemId;
        ++stats.probeIdLines;
      }
      maker.AppendLine(buffer, spec.date, second, overrides);
    }
    ++line;
  }
  // Set before the ending is changed, so the lines added after an empty line are not counted.
  stats.lines = static_cast<std::uint64_t>(line);

  using TEnding = TLogFileSpec::TEnding;
  if (line > 0 && spec.ending != TEnding::CrLf) {
    // Every line written ends with one break; only the last one is changed.
    const bool lf = !buffer.empty() && buffer.back() == '\n';
    const bool crlf = lf && buffer.size() >= 2 && buffer[buffer.size() - 2] == '\r';
    if (spec.ending == TEnding::EmptyLineThenTail) {
      // An empty line, then lines that a reader must never deliver.
      buffer += "\r\n";  // after CR LF, a lone LF or a lone CR alike
      maker.AppendLine(buffer, spec.date, spec.endSecond - 1, TLineOverrides{kProbeItemId, true});
      maker.AppendLine(buffer, spec.date, spec.endSecond - 1);
    } else if (lf || buffer.back() == '\r') {
      // Removes the whole break, two bytes for CR LF and one for a lone CR or LF. NoBreak stops
      // there; LoneCr turns "a\r\n" into "a\r".
      buffer.resize(buffer.size() - (crlf ? 2 : 1));
      if (spec.ending == TEnding::LoneCr) buffer += '\r';
    }
  }
  out.Write(buffer);
  written += buffer.size();
  out.Close();
  stats.bytes = written;
  return stats;
}

TTreeStats WriteTree(const TTreeOptions& options) {
  if (options.days < 1) throw std::runtime_error("the tree needs at least one day");
  if (options.filesPerDay < 1 || options.filesPerDay > kMaxFilesPerDay)
    throw std::runtime_error("files per day must lie within 1 to 96");
  // Written as a negation so that NaN is refused too.
  if (!(options.mbPerDay > 0)) throw std::runtime_error("MB per day must be positive");
  Pools();  // built once, before the threads start

  struct TTask {
    std::filesystem::path path;
    TLogFileSpec spec;
  };
  std::vector<TTask> tasks;
  TTreeStats total;
  // Rounded to the nearest byte. The edge-case files and decoys come on top of this budget.
  const std::uint64_t dayBytes = static_cast<std::uint64_t>(options.mbPerDay * kBytesPerMb + 0.5);
  const int files = options.filesPerDay;
  for (int d = 0; d < options.days; ++d) {
    const std::chrono::sys_days day = options.begin + std::chrono::days(d);
    const std::string date = DayName(day);
    const auto dayDir = options.outDir / date;
    std::filesystem::create_directories(dayDir);
    // Days since 1970-01-01. Seeding by the date, not by the index d, gives a date the same
    // content in a tree that begins on another day.
    const auto dayKey = static_cast<std::uint64_t>(day.time_since_epoch().count());
    const std::uint64_t daySeed = MixSeed(options.seed, dayKey);
    if (options.decoys) WriteDecoys(dayDir, date, daySeed);
    if (options.edgeCases) Add(total, WriteEdgeCaseFiles(dayDir, date, daySeed));
    for (int f = 0; f < files; ++f) {
      TTask task;
      task.spec.date = date;
      // Multiplying before dividing makes the windows meet without gaps even when 86400 is not a
      // multiple of `files`: one file's endSecond is the next one's firstSecond.
      task.spec.firstSecond = f * 86400 / files;
      task.spec.endSecond = (f + 1) * 86400 / files;
      // The remainder goes to the first files, one byte each: 1048576 bytes over 6 files give four
      // budgets of 174763 and two of 174762.
      task.spec.byteBudget = dayBytes / files + (static_cast<std::uint64_t>(f) < dayBytes % files);
      task.spec.seed = MixSeed(daySeed, 0xF11E, static_cast<std::uint64_t>(f));
      task.spec.edgeCases = options.edgeCases;
      // Only the day's first file gets the probe ID, on a line from 100 to 999: dayKey 19723 gives
      // 100 + 823 = 923. A file with fewer lines never reaches it.
      if (f == 0) task.spec.probeIdLine = 100 + static_cast<std::int64_t>(dayKey % 900);
      if (options.edgeCases) {
        using TEnding = TLogFileSpec::TEnding;
        static constexpr TEnding kEndings[] = {TEnding::EmptyLineThenTail, TEnding::NoBreak,
                                               TEnding::LoneCr, TEnding::CrLf};
        // The endings rotate by file index, so it takes at least four files per day to get all of
        // them.
        task.spec.ending = kEndings[f % 4];
      }
      task.path = dayDir / TimeName(task.spec.firstSecond);
      tasks.push_back(std::move(task));
    }
  }

  // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
  unsigned threads = options.threads > 0 ? static_cast<unsigned>(options.threads)
                                         : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(tasks.size()));
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::exception_ptr failure;
  auto work = [&] {
    for (;;) {
      // fetch_add gives each index to one worker only, so the tasks need no lock.
      const std::size_t i = next.fetch_add(1);
      if (i >= tasks.size()) return;
      // An exception leaving a thread's function would end the program, so it is kept for the
      // calling thread.
      try {
        const TTreeStats stats = WriteLogFile(tasks[i].path, tasks[i].spec);
        // Locked only for the addition; the file is written outside the lock, in parallel with
        // others.
        std::lock_guard lock(mutex);
        Add(total, stats);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        // Stops the handing out of further tasks. Files already being written are finished, and
        // nothing is deleted.
        next = tasks.size();
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works as well.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // Joined before `failure` and `total` are read, which therefore need no lock here.
  for (auto& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
  return total;
}

}  // namespace loggen
