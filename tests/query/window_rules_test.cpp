// The main window's own rules: the all-actions item and the coupled dates.

#include "query/window_rules.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::year;

// A std::nullopt result means the selection was not item 0, so the other items keep their check
// marks. The cases cover another item (5) and no selection (-1).
struct TAllActionsCase {
  int selected;
  bool item0Checked;
  std::optional<bool> expected;
};

// afterBegin and afterEnd are the end date to set after either picker changed; std::nullopt leaves
// it as it is.
struct TDateCase {
  const char* name;
  TDate begin, end;
  std::optional<TDate> afterBegin, afterEnd;
};

}  // namespace

TEST(WindowRules, AllActionsItemSpreadsOnlyWhenSelected) {
  const TAllActionsCase cases[] = {
      {0, true, true}, {0, false, false}, {5, true, std::nullopt}, {-1, false, std::nullopt}};
  for (const TAllActionsCase& c : cases) {
    EXPECT_EQ(AllActionsCheckState(c.selected, c.item0Checked), c.expected)
        << c.selected << " " << c.item0Checked;
  }
}

// When begin is past end, both functions answer with the begin date: begin 11 and end 10 give 11.
// Equal days already form a valid range and change nothing.
TEST(WindowRules, EndDateFollowsTheBegin) {
  const TDate d5 = year{2024} / 3 / 5, d10 = year{2024} / 3 / 10, d11 = year{2024} / 3 / 11;
  const TDateCase cases[] = {
      {"begin one day past end", d11, d10, d11, d11},
      {"equal days", d10, d10, std::nullopt, std::nullopt},
      {"a proper range", d5, d10, std::nullopt, std::nullopt},
      {"across a year", year{2025} / 1 / 2, year{2024} / 12 / 31, year{2025} / 1 / 2,
       year{2025} / 1 / 2},
  };
  for (const TDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EndDateAfterBeginChange(c.begin, c.end), c.afterBegin);
    EXPECT_EQ(EndDateAfterEndChange(c.begin, c.end), c.afterEnd);
  }
}
