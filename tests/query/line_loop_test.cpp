// The run's line walk over chunks of whole lines: the same rows and pumps as
// over the whole file, whatever bytes follow each chunk.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fake_window.h"
#include "logdata/conditions.h"
#include "logdata/stop_flag.h"
#include "platform/code_page.h"
#include "query/line_loop.h"
#include "query/log_data_list.h"
#include "query/row_sink.h"
#include "query_test_support.h"

namespace {

using LineLoopTest = QueryGlobalsTest;

// Bytes after a chunk that would change the result if they were read: line
// breaks, TABs, the names and digits that the conditions look for.
std::string Garbage(std::mt19937& rng) {
  static constexpr std::string_view kPieces[] = {"\r\n", "\n",    "\t", "n1",       "N12",
                                                 "1234", "\t1\t", "x",  "\xB0\xA1", "\r"};
  std::string bytes;
  while (bytes.size() < 64) bytes += kPieces[rng() % std::size(kPieces)];
  return bytes;
}

struct TWalk {
  std::vector<std::string> rows;  // name and item ID of each stored row
  int pumps = 0;
  std::vector<bool> results;  // LineLoop's result per chunk
};

// Walks `data` cut at the line starts in `cuts`, each chunk in its own buffer
// followed by garbage.
TWalk Walk(const std::string& data, const std::vector<std::size_t>& cuts, TCondKind kind,
           std::u16string_view text, std::mt19937& rng) {
  ClearLogDataList();
  FakeWindow window;
  TLineScan scan(PrepareCondition(kind, text), PrepareCondition(ckNone, u""));
  TWalk walk;
  std::size_t lineIndex = 0;
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(data.size());
  for (const std::size_t to : ends) {
    const std::string buffer = data.substr(from, to - from) + Garbage(rng);
    walk.results.push_back(LineLoop(window, scan, buffer.data(), to - from, lineIndex));
    from = to;
    if (!walk.results.back()) break;
  }
  for (std::size_t i = 0; i < g_LogDataList.Count(); ++i) {
    const TLogDataView row = g_LogDataList.View(i);
    walk.rows.push_back(platform::ToUtf8(row.sObjectName) + "/" + std::to_string(row.nCount));
  }
  walk.pumps = window.pumps;
  return walk;
}

// Line starts of `data` (lines end at CR LF, LF or CR), from the second on.
std::vector<std::size_t> LineStarts(const std::string& data) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n'))) {
      if (i + 1 < data.size()) starts.push_back(i + 1);
    }
  }
  return starts;
}

TEST_F(LineLoopTest, ChunksWithGarbageAfterThemGiveTheRowsAndPumpsOfTheWholeFile) {
  std::mt19937 rng(31);
  std::string data;
  const std::vector<std::string> names = {"n1", "n12", "n40", "n7"};
  for (int i = 0; i < 1300; ++i) {
    data += LogLine(1, names[i % names.size()], "2015-06-01", "map", "item", i % 3 ? 12 : 1234);
  }
  // The last line has no break: bytes after the data must not extend it.
  data += "f0\tf1\tf2\t1\tmap\t10\t20\tn12\titem\t12";
  const std::vector<std::size_t> starts = LineStarts(data);
  struct TCase {
    TCondKind kind;
    std::u16string_view text;
  };
  // One letter: no marker, each line decided on its fields' bytes.
  for (const TCase& c : {TCase{ckNone, u""}, TCase{ckCharName, u"N12"}, TCase{ckCharName, u"2"},
                         TCase{ckItemId, u"12"}, TCase{ckItemId, u"1234"}}) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    const TWalk whole = Walk(data, {}, c.kind, c.text, rng);
    ASSERT_EQ(whole.results, std::vector<bool>{true});
    EXPECT_EQ(whole.pumps, 3);  // lines 0, 500 and 1000
    EXPECT_FALSE(whole.rows.empty());
    EXPECT_EQ(whole.rows.back().substr(0, 3) == "n12", c.kind != ckItemId || c.text == u"12");
    for (int round = 0; round < 5; ++round) {
      std::vector<std::size_t> cuts;
      for (const std::size_t start : starts) {
        if (rng() % (round == 0 ? 1 : 40) == 0) cuts.push_back(start);
      }
      const TWalk chunked = Walk(data, cuts, c.kind, c.text, rng);
      EXPECT_EQ(chunked.rows, whole.rows);
      EXPECT_EQ(chunked.pumps, whole.pumps);
      EXPECT_EQ(chunked.results, std::vector<bool>(cuts.size() + 1, true));
    }
  }
}

TEST_F(LineLoopTest, AnEmptyLineOrAStopEndsTheFile) {
  std::mt19937 rng(32);
  const std::string first = LogLine(1, "a") + LogLine(1, "b");
  // The empty line starts the second chunk: CR LF, then CR LF.
  const std::string data = first + "\r\n" + LogLine(1, "c");
  const TWalk walk = Walk(data, {first.size()}, ckNone, u"", rng);
  EXPECT_EQ(walk.results, (std::vector<bool>{true, false}));
  EXPECT_EQ(walk.rows, (std::vector<std::string>{"a/1", "b/1"}));

  ClearLogDataList();
  FakeWindow window;
  window.AtPump(0, [] { g_boStopQuery = true; });
  TLineScan scan(PrepareCondition(ckNone, u""), PrepareCondition(ckNone, u""));
  std::size_t lineIndex = 0;
  EXPECT_FALSE(LineLoop(window, scan, first.data(), first.size(), lineIndex));
  EXPECT_EQ(g_LogDataList.Count(), 0u);
}

// The walk passes over lines up to a pump's line and stops before a line
// that may match: that line still waits for its pump, and a stop clicked
// there leaves it unread.
TEST_F(LineLoopTest, ALineAtAPumpIsReadOnlyAfterThePump) {
  std::string data;
  for (int i = 0; i < 1200; ++i) data += LogLine(1, i == 499 || i == 500 || i == 1000 ? "ax" : "b");
  struct TCase {
    int stopAtPump;  // -1: none
    std::size_t rows;
    std::vector<std::size_t> rowsAtPumps;  // the pumps of lines 0, 500 and 1000
  };
  for (const TCase& c : {TCase{-1, 3, {0, 1, 2}}, TCase{1, 1, {0, 1}}, TCase{2, 2, {0, 1, 2}}}) {
    SCOPED_TRACE(c.stopAtPump);
    ClearLogDataList();
    g_boStopQuery = false;
    FakeWindow window;
    std::vector<std::size_t> rowsAtPumps;
    window.EveryPump([&](int n) {
      rowsAtPumps.push_back(g_LogDataList.Count());
      if (n == c.stopAtPump) g_boStopQuery = true;
    });
    TLineScan scan(PrepareCondition(ckCharName, u"a"), PrepareCondition(ckNone, u""));
    std::size_t lineIndex = 0;
    EXPECT_EQ(LineLoop(window, scan, data.data(), data.size(), lineIndex), c.stopAtPump < 0);
    EXPECT_EQ(g_LogDataList.Count(), c.rows);
    EXPECT_EQ(rowsAtPumps, c.rowsAtPumps);
  }
  g_boStopQuery = false;
}

// A stop seen between pumps (a console interrupt) leaves the next line
// unread, also when the walk over fields would accept it on its bytes, and
// when every line is a row.
TEST_F(LineLoopTest, AStopBetweenPumpsLeavesTheNextAcceptedLineUnread) {
  // Takes rows, setting the stop flag at the first.
  class TStoppingSink final : public IRowSink {
   public:
    void TakeLine(std::string_view) override {
      ++rows;
      g_boStopQuery = true;
    }
    int rows = 0;
  };
  std::string data;
  for (int i = 0; i < 20; ++i) data += LogLine(1, i % 4 == 1 ? "ax" : "b");
  // Decided by the walk over fields; by the walk to a marker's lines; every
  // line a row.
  const struct {
    std::u16string_view text;
    std::size_t unread;  // the line left unread
  } cases[] = {{u"a", 5}, {u"ax", 5}, {u"", 1}};
  for (const auto& [text, unread] : cases) {
    SCOPED_TRACE(platform::ToUtf8(text));
    FakeWindow window;
    TStoppingSink sink;
    TLineScan scan(PrepareCondition(ckCharName, text), PrepareCondition(ckNone, u""));
    scan.sink = &sink;
    std::size_t lineIndex = 0;
    g_boStopQuery = false;
    EXPECT_FALSE(LineLoop(window, scan, data.data(), data.size(), lineIndex));
    g_boStopQuery = false;
    EXPECT_EQ(sink.rows, 1);
    EXPECT_EQ(lineIndex, unread);  // the next line to match
  }
}

}  // namespace
