#pragma once
// What the micro benchmarks share: one generated 32 MB log file, the four
// queries of bench/run and the counters every benchmark reports.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/condition_kinds.h"
#include "logdata/line_list.h"
#include "loggen/tree_writer.h"

namespace bench {

// One generated log file in a temporary folder, removed at exit.
class TBenchFile {
 public:
  TBenchFile();
  ~TBenchFile();
  TBenchFile(const TBenchFile&) = delete;
  TBenchFile& operator=(const TBenchFile&) = delete;

  const std::string& Path() const { return path_; }
  const loggen::TTreeStats& Stats() const { return stats_; }
  // The file as LoadLogFile reads it.
  const TLineList& Lines() const { return lines_; }
  // The file's bytes, followed by kPadding readable bytes of zero.
  std::string_view Bytes() const { return std::string_view(bytes_).substr(0, size_); }

  static constexpr std::size_t kPadding = 64;

 private:
  std::filesystem::path dir_;
  std::string path_;
  loggen::TTreeStats stats_;
  TLineList lines_;
  std::string bytes_;
  std::size_t size_ = 0;
};

const TBenchFile& File();

// Items are lines; bytes are the file's bytes, once per iteration.
void SetCounters(benchmark::State& state, std::uint64_t itemsPerIteration);

// The conditions of the queries of bench/run: its four, then the typed
// queries that no marker narrows much (one-letter names, a letter without a
// code page 936 form, item IDs of one digit, 0 and -1, an action list alone,
// a one-digit name, a one-character map name).
struct TQuery {
  const char* label;
  TCondKind kind1;
  std::u16string text1;
  TCondKind kind2;
  std::u16string text2;
  std::vector<int> actions;  // empty: all actions
};
inline constexpr int kQueryCount = 13;
const TQuery& QueryOf(std::int64_t index);

// Checks the entries of g_CmdList whose codes are `codes`; all actions when empty.
void CheckActions(const std::vector<int>& codes);

}  // namespace bench
