// The walk over runs of result rows, with the scripted window: pump cadence,
// selections, and a query started inside a pump.

#include "query/row_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_window.h"
#include "query_test_support.h"
#include "support/temp_dir.h"

namespace {

// nCount carries the row's index, so the rows differ from one another.
void FillResult(std::size_t rows) {
  TLogData rec;
  rec.nAct = 1;
  for (std::size_t i = 0; i < rows; ++i) {
    rec.nCount = static_cast<std::int32_t>(i);
    g_LogDataList.Add(rec);
  }
}

// A selection whose runs can be swapped from inside a pump.
class TScriptedSelection final : public IRowSelection {
 public:
  explicit TScriptedSelection(TRowRuns runs) : runs(std::move(runs)) {}
  const TRowRuns& SelectedRuns() override {
    ++reads;
    return runs;
  }
  TRowRuns runs;
  // Counts the calls of SelectedRuns, to show how often the walk asks for the selection.
  int reads = 0;
};

// The walk's runs and pumps in order: "pump" or "first-end".
std::vector<std::string> Walk(FakeWindow& window, std::size_t rows, IRowSelection* selection,
                              bool* complete = nullptr) {
  std::vector<std::string> seen;
  window.EveryPump([&seen](int) { seen.push_back("pump"); });
  const bool done = WalkRowRuns(window, rows, selection, [&](std::size_t first, std::size_t end) {
    seen.push_back(std::to_string(first) + "-" + std::to_string(end));
  });
  if (complete) *complete = done;
  return seen;
}

class RowRunsTest : public QueryGlobalsTest {};

// The last case shows 400 rows over a result of 250: the pump before row 300 still happens, no run
// follows it, and the walk still counts as complete.
TEST_F(RowRunsTest, PumpsBeforeEveryHundredthRow) {
  FillResult(250);
  const struct {
    std::size_t rows;
    std::vector<std::string> seen;
  } cases[] = {
      {0, {}},
      {1, {"pump", "0-1"}},
      {100, {"pump", "0-100"}},
      {101, {"pump", "0-100", "pump", "100-101"}},
      {250, {"pump", "0-100", "pump", "100-200", "pump", "200-250"}},
      // Rows the list shows but the result no longer holds are not passed.
      {400, {"pump", "0-100", "pump", "100-200", "pump", "200-250", "pump"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    FakeWindow window;
    bool complete = false;
    EXPECT_EQ(Walk(window, c.rows, nullptr, &complete), c.seen);
    EXPECT_TRUE(complete);
  }
}

TEST_F(RowRunsTest, SelectedRunsAreCutAtEveryPump) {
  FillResult(300);
  FakeWindow window;
  TScriptedSelection selection({{5, 7}, {95, 130}, {199, 201}, {240, 260}, {290, 400}});
  // Traced by hundreds: 95-130 is split at 100 and 199-201 at 200, 240-260 ends at the 250 rows
  // shown, and 290-400 lies wholly past them and drops out.
  EXPECT_EQ(Walk(window, 250, &selection),
            (std::vector<std::string>{"pump", "5-7", "95-100", "pump", "100-130", "199-200", "pump",
                                      "200-201", "240-250"}));
  EXPECT_EQ(selection.reads, 3);  // once after each pump
}

TEST_F(RowRunsTest, ASelectionChangedInsideAPumpIsReadAfterIt) {
  FillResult(300);
  FakeWindow window;
  TScriptedSelection selection({{0, 300}});
  // Takes effect from row 100 on. The first hundred was already passed under the old selection,
  // and 250-260 then comes out although the old runs had it as part of 0-300.
  window.AtPump(1, [&selection] { selection.runs = {{150, 151}, {250, 260}}; });
  EXPECT_EQ(Walk(window, 300, &selection),
            (std::vector<std::string>{"pump", "0-100", "pump", "150-151", "pump", "250-260"}));
}

// The query runs to its end inside the pump before row 200. The walk then finds its result
// replaced and must stop, rather than go on with row numbers that belong to the old rows.
TEST_F(RowRunsTest, AQueryStartedInsideAPumpEndsTheWalk) {
  TempDir tree;
  tree.Write("2015-06-01/Log-1.txt", ManyLines(3));
  FillResult(350);
  FakeWindow window;
  FakeWindow queryWindow;
  queryWindow.baseDirText = platform::PathToText(platform::NativePath(tree.Path().string()));
  queryWindow.begin = queryWindow.end = Day(2015, 6, 1);
  window.AtPump(2, [&queryWindow] { ButtonStartClick(queryWindow); });
  bool complete = true;
  EXPECT_EQ(Walk(window, 350, nullptr, &complete),
            (std::vector<std::string>{"pump", "0-100", "pump", "100-200", "pump"}));
  EXPECT_FALSE(complete);
  // The three lines of the new query, which shows that it did run inside the pump.
  EXPECT_EQ(g_LogDataList.Count(), 3u);
}

TEST_F(RowRunsTest, AWalkStartedDuringAQueryPassesNoRow) {
  FillResult(150);
  TempDir tree;
  tree.Write("2015-06-01/Log-1.txt", ManyLines(3));
  FakeWindow queryWindow;
  queryWindow.baseDirText = platform::PathToText(platform::NativePath(tree.Path().string()));
  queryWindow.begin = queryWindow.end = Day(2015, 6, 1);
  std::vector<std::string> seen;
  bool complete = true;
  bool walked = false;
  // The copy command chosen from a pump of the running query.
  queryWindow.EveryPump([&](int) {
    // The handler is called at every pump of the query, but the walk is made once, at the first
    // pump where the run is active.
    if (walked || !QueryRunActive()) return;
    walked = true;
    FakeWindow window;
    seen = Walk(window, 150, nullptr, &complete);
  });
  ButtonStartClick(queryWindow);
  // Without this the checks below could fail merely because no pump had reached the walk.
  ASSERT_TRUE(walked);
  // The walk pumps first and only then looks for a running query, hence one pump and no run.
  EXPECT_EQ(seen, std::vector<std::string>{"pump"});
  EXPECT_FALSE(complete);
}

TEST_F(RowRunsTest, ARefusedQueryLeavesTheRows) {
  FillResult(250);
  FakeWindow window;
  FakeWindow queryWindow;  // a missing base directory: refused before it touches the result
  queryWindow.baseDirText = u"/no/such/logquery/base";
  window.AtPump(1, [&queryWindow] { ButtonStartClick(queryWindow); });
  bool complete = false;
  // Three pumps and three runs, the same as with no query at all.
  EXPECT_EQ(Walk(window, 250, nullptr, &complete).size(), 6u);
  EXPECT_TRUE(complete);
  // The single prompt shows that the click got through and was turned down.
  ASSERT_EQ(queryWindow.CallsStartingWith("prompt:").size(), 1u);
}

// Runs join only when one starts where the last ended: 100 follows 0-100, but 201 leaves row 200
// out and opens a new run.
TEST(RowRuns, AppendJoinsRunsThatFollowEachOther) {
  TRowRuns runs;
  AppendRowRun(runs, 0, 100);
  AppendRowRun(runs, 100, 200);
  AppendRowRun(runs, 5, 5);  // empty: nothing
  AppendRowRun(runs, 201, 202);
  AppendRowRun(runs, 202, 250);
  EXPECT_EQ(runs, (TRowRuns{{0, 200}, {201, 250}}));
}

// In the last case 2-4 lies inside 0-10 and changes nothing, 9-12 overlaps and moves the end to
// 12, and 20-21 stays apart. An empty run such as 3-3 vanishes.
TEST(RowRuns, NormalizeSortsAndJoins) {
  const struct {
    TRowRuns in, out;
  } cases[] = {
      {{}, {}},
      {{{3, 3}}, {}},
      {{{10, 20}, {0, 5}}, {{0, 5}, {10, 20}}},
      {{{0, 5}, {5, 9}}, {{0, 9}}},
      {{{0, 10}, {2, 4}, {9, 12}, {20, 21}}, {{0, 12}, {20, 21}}},
  };
  // Taken by value, because the table is const and NormalizeRowRuns works in place.
  for (auto c : cases) {
    NormalizeRowRuns(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
