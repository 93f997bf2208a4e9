// The selection kept as runs of rows.

#include "ui_win32/selection_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of Set. `end` is excluded: {4, 5} means row 4 alone, and {5, 5} no row.
struct TSelect {
  std::size_t first, end;
  bool selected;
};

// The steps are applied in order to an empty selection; only the final runs are compared.
struct TRunsCase {
  const char* name;
  std::vector<TSelect> steps;
  TRowRuns expected;
};

}  // namespace

// The runs must stay sorted, apart and free of empty ones after each edit. Taking rows 2 to 9 out
// of {0, 3}, {5, 8} and {9, 12} trims the first, drops the second and leaves {10, 12} of the
// third.
TEST(SelectionRuns, EditsMergeSplitAndDrop) {
  const TRunsCase cases[] = {
      {"one row", {{4, 5, true}}, {{4, 5}}},
      {"adjacent rows join", {{4, 5, true}, {5, 6, true}, {3, 4, true}}, {{3, 6}}},
      {"apart rows stay apart", {{1, 2, true}, {5, 6, true}}, {{1, 2}, {5, 6}}},
      {"a range covering runs",
       {{1, 2, true}, {5, 6, true}, {9, 10, true}, {0, 7, true}},
       {{0, 7}, {9, 10}}},
      {"a row out of a run splits it", {{0, 10, true}, {4, 5, false}}, {{0, 4}, {5, 10}}},
      {"a range out of many runs",
       {{0, 3, true}, {5, 8, true}, {9, 12, true}, {2, 10, false}},
       {{0, 2}, {10, 12}}},
      {"clearing what is not selected", {{5, 8, true}, {0, 5, false}, {8, 9, false}}, {{5, 8}}},
      {"empty ranges change nothing", {{5, 5, true}, {3, 8, true}, {6, 6, false}}, {{3, 8}}},
      {"all of ten million rows, then one out",
       {{0, 10'000'000, true}, {9'999'999, 10'000'000, false}},
       {{0, 9'999'999}}},
  };
  for (const TRunsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSelectionRuns runs;
    for (const TSelect& step : c.steps) runs.Set(step.first, step.end, step.selected);
    EXPECT_EQ(runs.Runs(), c.expected);
  }
}

TEST(SelectionRuns, ContainsAndFirst) {
  TSelectionRuns runs;
  EXPECT_FALSE(runs.First());
  EXPECT_TRUE(runs.Empty());
  runs.Set(7, 9, true);
  // Added after a later run, yet First must return 2, the lowest row.
  runs.Set(2, 3, true);
  EXPECT_EQ(runs.First(), std::optional<std::size_t>(2));
  for (std::size_t row = 0; row < 12; ++row) {
    EXPECT_EQ(runs.Contains(row), row == 2 || row == 7 || row == 8) << row;
  }
  // Rows 2, 7 and 8 are selected, three in all: Covers holds for 3 and 0 but not for 4.
  EXPECT_TRUE(runs.Covers(3));
  EXPECT_FALSE(runs.Covers(4));
  EXPECT_TRUE(runs.Covers(0));
  runs.Clear();
  EXPECT_TRUE(runs.Empty());
  EXPECT_FALSE(runs.Covers(1));
  EXPECT_FALSE(runs.Contains(7));
}
