/*
 * Builds the shared log file on the first call of File() and keeps it for the rest of the process,
 * both as raw bytes and as loaded lines. SetCounters takes its byte count from that same object.
 * QueryOf supplies the fixed queries, and CheckActions puts a query's action list into the global
 * g_CmdList, which must happen before lines are tested against it.
 */
#include "bench_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "logdata/actions.h"
#include "logdata/log_file_reader.h"
#include "loggen/pools.h"

namespace bench {

namespace {

constexpr std::uint64_t kFileBytes = 32ull << 20;

}  // namespace

TBenchFile::TBenchFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "logquery-bench-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern, so dir_ can only be taken from it afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  dir_ = pattern;
  path_ = (dir_ / "Log-00-00.txt").string();
  loggen::TLogFileSpec spec;
  spec.date = "2024-03-01";
  spec.byteBudget = kFileBytes;
  spec.seed = 20240301;
  spec.probeIdLine = 1000;
  stats_ = loggen::WriteLogFile(path_, spec);
  LoadLogFile(path_, lines_);
  std::ifstream in(path_, std::ios::binary);
  bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Taken before the padding is added, so Bytes() ends at the file's last byte.
  size_ = bytes_.size();
  bytes_.append(kPadding, '\0');
}

TBenchFile::~TBenchFile() {
  std::error_code ec;
  // The error_code form reports file system errors in ec; an exception leaving a destructor would
  // end the process.
  std::filesystem::remove_all(dir_, ec);
}

const TBenchFile& File() {
  static const TBenchFile file;
  return file;
}

void SetCounters(benchmark::State& state, std::uint64_t itemsPerIteration) {
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * static_cast<std::int64_t>(itemsPerIteration));
  state.SetBytesProcessed(iterations * static_cast<std::int64_t>(File().Stats().bytes));
}

const TQuery& QueryOf(std::int64_t index) {
  static const std::vector<TQuery> queries = {
      {"name", ckCharName, std::u16string(loggen::kProbeCharName), ckNone, u"", {}},
      {"item_id", ckItemId, u"1357924680", ckNone, u"", {}},
      {"item_map",
       ckItemName,
       std::u16string(loggen::kProbeItemName),
       ckMapName,
       std::u16string(loggen::kProbeMapName),
       {8, 9, 10, 30}},
      {"none", ckNone, u"", ckNone, u"", {}},
      {"name_S", ckCharName, u"S", ckNone, u"", {}},
      {"name_a", ckCharName, u"a", ckNone, u"", {}},
      {"name_E_acute", ckCharName, u"\u00C9", ckNone, u"", {}},
      {"item_id_5", ckItemId, u"5", ckNone, u"", {}},
      {"item_id_0", ckItemId, u"0", ckNone, u"", {}},
      {"item_id_-1", ckItemId, u"-1", ckNone, u"", {}},
      {"actions_111-114", ckNone, u"", ckNone, u"", {111, 112, 113, 114}},
      {"name_2", ckCharName, u"2", ckNone, u"", {}},
      {"map_mo", ckMapName, u"\u9B54", ckNone, u"", {}},
  };
  // The index is not checked: it must be from 0 to kQueryCount - 1, so change that constant along
  // with the table.
  return queries[static_cast<std::size_t>(index)];
}

// Rewrites every entry, so nothing remains from the previous query. An empty list checks entry 0
// alone; {111, 112} clears entry 0 and checks just the entries with those codes.
void CheckActions(const std::vector<int>& codes) {
  g_CmdList[0].Check = codes.empty();
  for (int i = 1; i < kCmdCount; ++i) {
    g_CmdList[i].Check = false;
    for (int code : codes) g_CmdList[i].Check |= g_CmdList[i].Cmd == code;
  }
}

}  // namespace bench
