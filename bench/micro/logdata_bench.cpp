// Throughput of the per-line work of a query: loading a log file into lines,
// trimming and parsing them, and the acceptance test, over one generated file;
// and the containment searches on texts that make a naive search quadratic.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_file.h"
#include "logdata/conditions.h"
#include "logdata/line_list.h"
#include "logdata/log_file_reader.h"
#include "logdata/log_record.h"
#include "logdata/scan/byte_search.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/text_utils.h"

namespace {

using bench::File;
using bench::QueryOf;
using bench::SetCounters;

void BM_LoadLogFile(benchmark::State& state) {
  const bench::TBenchFile& file = File();
  TLineList lines;
  for (auto _ : state) {
    lines.Clear();
    LoadLogFile(file.Path(), lines);
    benchmark::DoNotOptimize(lines.Count());
  }
  if (lines.Count() != file.Stats().lines) state.SkipWithError("line count differs");
  SetCounters(state, file.Stats().lines);
}
BENCHMARK(BM_LoadLogFile)->Unit(benchmark::kMillisecond);

void BM_TrimAndParse(benchmark::State& state) {
  const TLineList& lines = File().Lines();
  TLogData rec;
  for (auto _ : state) {
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      ParseLogLine(TrimView(lines[i]), rec);
      benchmark::DoNotOptimize(rec.nAct);
    }
  }
  SetCounters(state, lines.Count());
}
BENCHMARK(BM_TrimAndParse)->Unit(benchmark::kMillisecond);

void BM_AcceptLogData(benchmark::State& state) {
  const bench::TQuery& query = QueryOf(state.range(0));
  state.SetLabel(query.label);
  static const std::vector<TLogData> records = [] {
    std::vector<TLogData> out(File().Lines().Count());
    for (std::size_t i = 0; i < out.size(); ++i) ParseLogLine(TrimView(File().Lines()[i]), out[i]);
    return out;
  }();
  bench::CheckActions(query.actions);
  const TSearchCondition cond1 = PrepareCondition(query.kind1, query.text1);
  const TSearchCondition cond2 = PrepareCondition(query.kind2, query.text2);
  std::size_t accepted = 0;
  for (auto _ : state) {
    accepted = 0;
    for (const TLogData& rec : records) accepted += AcceptLogData(rec, cond1, cond2);
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
  SetCounters(state, records.size());
}
BENCHMARK(BM_AcceptLogData)->DenseRange(0, bench::kQueryCount - 1)->Unit(benchmark::kMillisecond);

// The inner loop of a run over loaded lines: trim, parse, accept.
void BM_ParseAndAccept(benchmark::State& state) {
  const bench::TQuery& query = QueryOf(state.range(0));
  state.SetLabel(query.label);
  const TLineList& lines = File().Lines();
  bench::CheckActions(query.actions);
  const TSearchCondition cond1 = PrepareCondition(query.kind1, query.text1);
  const TSearchCondition cond2 = PrepareCondition(query.kind2, query.text2);
  TLogData rec;
  std::size_t accepted = 0;
  for (auto _ : state) {
    accepted = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      ParseLogLine(TrimView(lines[i]), rec);
      accepted += AcceptLogData(rec, cond1, cond2);
    }
    benchmark::DoNotOptimize(accepted);
  }
  state.counters["accepted"] = static_cast<double>(accepted);
  SetCounters(state, lines.Count());
}
BENCHMARK(BM_ParseAndAccept)->DenseRange(0, bench::kQueryCount - 1)->Unit(benchmark::kMillisecond);

// A 1 MB text of one letter against that letter 10000 times and one other:
// every start matches 10000 units before it fails.
void BM_ContainsNearMatches(benchmark::State& state) {
  const std::u16string field(1u << 20, u'A');
  const std::u16string text = std::u16string(10000, u'A') + u'B';
  for (auto _ : state) benchmark::DoNotOptimize(ContainsUpperText(field, text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * field.size() * 2));
}
BENCHMARK(BM_ContainsNearMatches)->Unit(benchmark::kMillisecond);

// The byte needle's first, middle and last bytes match at every start.
void BM_ByteSearchNearMatches(benchmark::State& state) {
  const std::string data(1u << 20, 'a');
  const TByteSearcher searcher(std::string(9999, 'a') + "ba");
  for (auto _ : state) {
    benchmark::DoNotOptimize(searcher.Find(data.data(), data.data() + data.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ByteSearchNearMatches)->Unit(benchmark::kMillisecond);

// The folded needle's first two bytes match at every start.
void BM_FoldedSearchNearMatches(benchmark::State& state) {
  const std::string data(1u << 20, 'A');
  TFoldedNeedle needle{std::string(63, 'a') + 'b', std::string(64, '\x20')};
  const TFoldedByteSearcher searcher(std::move(needle));
  for (auto _ : state) {
    benchmark::DoNotOptimize(searcher.Find(data.data(), data.data() + data.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FoldedSearchNearMatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
