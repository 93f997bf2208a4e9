// Throughput of the run's own stages over one generated file's bytes, as
// LineLoop takes them: the candidate search, decoding, parsing into a view,
// storing in the result list; and LineLoop itself, all stages together.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench_file.h"
#include "logdata/conditions.h"
#include "logdata/log_record.h"
#include "logdata/scan/candidate_finder.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"
#include "query/line_loop.h"
#include "query/log_data_list.h"
#include "query/query_run.h"
#include "support/null_window.h"

namespace {

using bench::File;
using bench::QueryOf;
using bench::SetCounters;

struct TPreparedQuery {
  explicit TPreparedQuery(std::int64_t index)
      : query(QueryOf(index)),
        cond1(PrepareCondition(query.kind1, query.text1)),
        cond2(PrepareCondition(query.kind2, query.text2)) {
    bench::CheckActions(query.actions);
  }
  const bench::TQuery& query;
  TSearchCondition cond1;
  TSearchCondition cond2;
};

// Every line of the file's bytes, without its break.
const std::vector<std::string_view>& RawLines() {
  static const std::vector<std::string_view> lines = [] {
    const std::string_view bytes = File().Bytes();
    TRawLines raw(bytes.data(), bytes.size());
    std::vector<std::string_view> out;
    std::string_view line;
    while (raw.Next(line)) out.push_back(line);
    return out;
  }();
  return lines;
}

// Every line parsed into a view of the loaded lines.
const std::vector<TLogDataView>& Records() {
  static const std::vector<TLogDataView> records = [] {
    const TLineList& lines = File().Lines();
    std::vector<TLogDataView> out(lines.Count());
    for (std::size_t i = 0; i < out.size(); ++i) ParseLogLine(TrimView(lines[i]), out[i]);
    return out;
  }();
  return records;
}

// Counts the lines a walk takes.
class TAcceptedCount final : public IAcceptedLineTaker {
 public:
  void TakeAccepted(std::string_view) override { ++lines; }
  std::size_t lines = 0;
};

// The lines the finder does not reject (and those it accepts on their bytes),
// walked as LineLoop walks them.
void BM_CandidateSearch(benchmark::State& state) {
  const TPreparedQuery prepared(state.range(0));
  state.SetLabel(prepared.query.label);
  TCandidateFinder finder(prepared.cond1, prepared.cond2);
  const std::string_view bytes = File().Bytes();
  std::size_t candidates = 0;
  std::size_t accepted = 0;
  for (auto _ : state) {
    candidates = 0;
    accepted = 0;
    TAcceptedCount taken;
    TRawLines lines(bytes.data(), bytes.size());
    finder.Reset(lines);
    std::string_view raw;
    while (!lines.AtEnd()) {
      if (finder.SkipToCandidate(lines, 500, &taken) > 0) continue;
      lines.Next(raw);
      const TLineVerdict verdict = finder.BytesVerdict(raw);
      candidates += verdict != TLineVerdict::Reject;
      accepted += verdict == TLineVerdict::Accept;
    }
    candidates += taken.lines;
    accepted += taken.lines;
    benchmark::DoNotOptimize(candidates);
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["accepted"] = static_cast<double>(accepted);
  SetCounters(state, RawLines().size());
}
BENCHMARK(BM_CandidateSearch)->DenseRange(0, bench::kQueryCount - 1)->Unit(benchmark::kMillisecond);

// Decoding and trimming every line, as for a query that rules none out.
void BM_Decode(benchmark::State& state) {
  const std::vector<std::string_view>& lines = RawLines();
  platform::TDecodeBuffer buffer;
  for (auto _ : state) {
    for (const std::string_view raw : lines) {
      benchmark::DoNotOptimize(TrimView(platform::DecodeAnsiInto(raw, buffer)).size());
    }
  }
  SetCounters(state, lines.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// Parsing every decoded, trimmed line into a view, as the run does.
void BM_ParseView(benchmark::State& state) {
  const TLineList& lines = File().Lines();
  TLogDataView rec;
  for (auto _ : state) {
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      ParseLogLine(TrimView(lines[i]), rec);
      benchmark::DoNotOptimize(rec.nAct);
    }
  }
  SetCounters(state, lines.Count());
}
BENCHMARK(BM_ParseView)->Unit(benchmark::kMillisecond);

// Storing every line's record in a result list, then freeing it (untimed).
void BM_Store(benchmark::State& state) {
  const std::vector<TLogDataView>& records = Records();
  TLogDataList list;
  for (auto _ : state) {
    for (const TLogDataView& rec : records) list.Add(rec);
    benchmark::DoNotOptimize(list.Count());
    state.PauseTiming();
    for (std::size_t i = 0; i < list.Count(); ++i) list.Dispose(i);
    list.Clear();
    state.ResumeTiming();
  }
  SetCounters(state, records.size());
}
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);

// LineLoop over the whole file as one chunk: every stage, rows in g_LogDataList.
void BM_LineLoop(benchmark::State& state) {
  const TPreparedQuery prepared(state.range(0));
  state.SetLabel(prepared.query.label);
  TNullWindow window;
  TLineScan scan(prepared.cond1, prepared.cond2);
  const std::string_view bytes = File().Bytes();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::size_t lineIndex = 0;
    LineLoop(window, scan, bytes.data(), bytes.size(), lineIndex);
    rows = g_LogDataList.Count();
    state.PauseTiming();
    ClearLogDataList();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  SetCounters(state, RawLines().size());
}
BENCHMARK(BM_LineLoop)->DenseRange(0, bench::kQueryCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
