// Throughput of writing result rows: every line of the generated file stored
// in a result list, then written as the runner's UTF-8 lines and as the
// export's code page 936 lines, block by block as they are written out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_file.h"
#include "logdata/scan/raw_lines.h"
#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "query/row_text_bytes.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

const TLogDataList& Rows() {
  static const TLogDataList* const list = [] {
    auto* rows = new TLogDataList;
    const std::string_view bytes = bench::File().Bytes();
    TRawLines raw(bytes.data(), bytes.size());
    std::string_view line;
    while (raw.Next(line)) rows->AddLine(line);
    return rows;
  }();
  return *list;
}

template <typename Append>
void WriteAll(benchmark::State& state, Append append) {
  const TLogDataList& rows = Rows();
  TRowLineWriter lines;
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
      append(lines, rows, i);
      if (lines.Bytes().size() >= kBlockBytes) {
        written += lines.Bytes().size();
        benchmark::DoNotOptimize(lines.Bytes().data());
        lines.Clear();
      }
    }
    written += lines.Bytes().size();
    lines.Clear();
  }
  state.counters["out_bytes"] = static_cast<double>(written);
  bench::SetCounters(state, rows.Count());
}

void BM_RowsUtf8(benchmark::State& state) {
  WriteAll(state, [](TRowLineWriter& lines, const TLogDataList& rows, std::size_t i) {
    lines.AppendUtf8(rows, i, "\n");
  });
}
BENCHMARK(BM_RowsUtf8)->Unit(benchmark::kMillisecond);

void BM_RowsAnsi(benchmark::State& state) {
  WriteAll(state, [](TRowLineWriter& lines, const TLogDataList& rows, std::size_t i) {
    lines.AppendAnsi(rows, i, "\r\n");
  });
}
BENCHMARK(BM_RowsAnsi)->Unit(benchmark::kMillisecond);

const std::vector<std::string_view>& FileLines() {
  static const std::vector<std::string_view> lines = [] {
    std::vector<std::string_view> all;
    const std::string_view bytes = bench::File().Bytes();
    TRawLines raw(bytes.data(), bytes.size());
    std::string_view line;
    while (raw.Next(line)) all.push_back(line);
    return all;
  }();
  return lines;
}

// The runner's rows, written straight from the file's lines as the run
// hands them over; `count` lines from the start, or all.
template <typename Append>
void WriteLines(benchmark::State& state, Append append, std::size_t count = SIZE_MAX) {
  const std::vector<std::string_view>& all = FileLines();
  const std::span<const std::string_view> lines(all.data(), std::min(count, all.size()));
  TRowLineWriter writer;
  for (auto _ : state) {
    for (const std::string_view line : lines) {
      append(writer, line);
      if (writer.Bytes().size() >= kBlockBytes) {
        benchmark::DoNotOptimize(writer.Bytes().data());
        writer.Clear();
      }
    }
    writer.Clear();
  }
  if (lines.size() == all.size()) {
    bench::SetCounters(state, lines.size());
  } else {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
  }
}

void BM_LinesUtf8(benchmark::State& state) {
  WriteLines(state, [](TRowLineWriter& writer, std::string_view line) {
    writer.AppendLineUtf8(line, "\n");
  });
}
BENCHMARK(BM_LinesUtf8)->Unit(benchmark::kMillisecond);

// The same over the file's first 2000 lines, which stay in the caches: the
// work a row takes, apart from waiting for memory.
void BM_LinesUtf8Cached(benchmark::State& state) {
  WriteLines(
      state,
      [](TRowLineWriter& writer, std::string_view line) { writer.AppendLineUtf8(line, "\n"); },
      2000);
}
BENCHMARK(BM_LinesUtf8Cached);

// The runner's rows when every line is one: the lines found in the file's
// bytes and written, by the line walk and then the writer, or by the writer
// alone from its own loads.
template <typename AppendNext>
void WriteFileLines(benchmark::State& state, AppendNext appendNext) {
  const std::string_view bytes = bench::File().Bytes();
  TRowLineWriter writer;
  for (auto _ : state) {
    TRawLines raw(bytes.data(), bytes.size());
    while (!raw.AtEnd()) {
      appendNext(writer, raw);
      if (writer.Bytes().size() >= kBlockBytes) {
        benchmark::DoNotOptimize(writer.Bytes().data());
        writer.Clear();
      }
    }
    writer.Clear();
  }
  bench::SetCounters(state, FileLines().size());
}

void BM_FileLinesUtf8(benchmark::State& state) {
  WriteFileLines(state, [](TRowLineWriter& writer, TRawLines& raw) {
    std::string_view line;
    raw.Next(line);
    writer.AppendLineUtf8(line, "\n");
  });
}
BENCHMARK(BM_FileLinesUtf8)->Unit(benchmark::kMillisecond);

void BM_FileNextLinesUtf8(benchmark::State& state) {
  WriteFileLines(
      state, [](TRowLineWriter& writer, TRawLines& raw) { writer.AppendNextLineUtf8(raw, "\n"); });
}
BENCHMARK(BM_FileNextLinesUtf8)->Unit(benchmark::kMillisecond);

void BM_LinesAnsi(benchmark::State& state) {
  WriteLines(state, [](TRowLineWriter& writer, std::string_view line) {
    writer.AppendLineAnsi(line, "\r\n");
  });
}
BENCHMARK(BM_LinesAnsi)->Unit(benchmark::kMillisecond);

void BM_RowsUtf16(benchmark::State& state) {
  const TLogDataList& rows = Rows();
  TRowLineWriter lines;
  for (auto _ : state) {
    for (std::size_t i = 0; i < rows.Count(); ++i) {
      benchmark::DoNotOptimize(lines.Utf16Line(rows, i, u"\r\n").size());
    }
  }
  bench::SetCounters(state, rows.Count());
}
BENCHMARK(BM_RowsUtf16)->Unit(benchmark::kMillisecond);

// The converter alone over the first lines of the file, kept in the cache.
void BM_LinesToUtf8(benchmark::State& state) {
  const std::string_view bytes = bench::File().Bytes();
  TRawLines raw(bytes.data(), bytes.size());
  std::vector<std::string_view> lines;
  std::string_view line;
  while (lines.size() < 2000 && raw.Next(line)) lines.push_back(line);
  std::string out(std::size_t{1} << 20, '\0');
  for (auto _ : state) {
    char* dst = out.data();
    for (const std::string_view piece : lines) dst = platform::PaddedAnsiToUtf8(piece, dst);
    benchmark::DoNotOptimize(dst);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_LinesToUtf8);

// The converter of short pieces alone, kept in the cache: pieces cut at TABs
// from the first 64 bytes of the file's first lines (fields 1 to 5, and 8
// and 9), with their masks of high bytes, as the UTF-8 lines give it.
void BM_PiecesShortToUtf8(benchmark::State& state) {
  struct TPiece {
    std::string_view bytes;
    std::uint64_t high;
  };
  const std::string_view bytes = bench::File().Bytes();
  TRawLines raw(bytes.data(), bytes.size());
  std::vector<TPiece> pieces;
  std::string_view line;
  while (pieces.size() < 4000 && raw.Next(line)) {
    std::vector<std::size_t> tabs;
    for (std::size_t k = 0; k < std::min<std::size_t>(line.size(), 64); ++k) {
      if (line[k] == '\t') tabs.push_back(k);
    }
    for (const auto& [from, to] : {std::pair{0, 5}, std::pair{7, 9}}) {
      if (tabs.size() <= static_cast<std::size_t>(to)) continue;
      const std::size_t first = tabs[static_cast<std::size_t>(from)] + 1;
      const std::string_view piece = line.substr(first, tabs[static_cast<std::size_t>(to)] - first);
      std::uint64_t high = 0;
      for (std::size_t k = 0; k < piece.size(); ++k) {
        high |= std::uint64_t{static_cast<unsigned char>(piece[k]) >= 0x80} << k;
      }
      pieces.push_back({piece, high});
    }
  }
  std::string out(pieces.size() * 64 * 3 + 16, '\0');
  for (auto _ : state) {
    char* dst = out.data();
    for (const TPiece& piece : pieces)
      dst = platform::ShortAnsiToUtf8(piece.bytes, piece.high, dst);
    benchmark::DoNotOptimize(dst);
  }
  std::size_t pieceBytes = 0;
  for (const TPiece& piece : pieces) pieceBytes += piece.bytes.size();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pieces.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pieceBytes));
}
BENCHMARK(BM_PiecesShortToUtf8);

}  // namespace

BENCHMARK_MAIN();
