// The action code marks: which code sets give them, and the line ends and
// empty lines of the covered bytes against TRawLines.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/scan/action_code_marks.h"
#include "logdata/scan/raw_lines.h"
#include "vector_paths.h"

using namespace std::literals;

namespace {

std::array<bool, TActionCodeMarks::kTabledCodes> Checked(const std::vector<int>& codes) {
  std::array<bool, TActionCodeMarks::kTabledCodes> checked{};
  for (const int code : codes) checked[static_cast<std::size_t>(code)] = true;
  return checked;
}

TEST(ActionCodeMarksTest, UsableForTwoGroupsOfEachLengthWithoutOneDigitCodes) {
  const struct {
    std::vector<int> codes;
    bool usable;
  } cases[] = {
      {{111, 112, 113, 114}, true},
      {{26}, true},
      {{12, 30, 111, 250}, true},
      {{10, 19, 20, 29, 110, 119, 990, 999}, true},
      {{}, false},
      {{0}, false},
      {{5, 111}, false},
      {{10, 20, 30}, false},
      {{111, 121, 131}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TActionCodeMarks(Checked(c.codes)).Usable(), c.usable)
        << ::testing::PrintToString(c.codes);
  }
}

class ActionCodeMarksLinesTest : public TVectorPathsTest {};
INSTANTIATE_TEST_SUITE_P(VectorPaths, ActionCodeMarksLinesTest, ::testing::Bool());

// Random lines (CR LF, CR or LF breaks, lines across blocks, a few empty
// lines), the marks loaded from several starts: the line ends they give are
// the breaks TRawLines finds, counted and numbered the same, and an empty
// line is reported exactly when one ends a line within the covered bytes.
TEST_P(ActionCodeMarksLinesTest, LineEndsAsTheRawLines) {
  std::mt19937 rng(41);
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  const char* const emptyLines[] = {"\r\n\r\n", "\n\n", "\r\r", "\n\r", "\r\n\n", "\r\r\n"};
  const TActionCodeMarks prototype(Checked({111}));
  for (int round = 0; round < 200; ++round) {
    std::string data;
    const bool withEmpty = round % 4 == 3;
    const std::size_t size = 200 + rng() % 9000;
    const std::size_t emptyAt = withEmpty ? rng() % size : size;
    while (data.size() < size) {
      data.append(1 + rng() % (round % 2 ? 150 : 20), static_cast<char>('a' + rng() % 3));
      if (data.size() >= emptyAt && emptyAt != size && data.find_first_of("\r\n") != 0) {
        data += emptyLines[rng() % std::size(emptyLines)];
        data += "z";
        break;
      }
      data += breaks[rng() % std::size(breaks)];
    }
    data += std::string(40, 'q');
    // Line starts, as TRawLines gives them, up to where it stops.
    std::vector<std::size_t> ends;
    TRawLines lines(data.data(), data.size());
    std::string_view line;
    while (lines.Next(line))
      ends.push_back(static_cast<std::size_t>(line.data() - data.data()) + line.size());
    for (std::size_t k = 0; k < ends.size(); k += 1 + rng() % 40) {
      const std::size_t start =
          k == 0 ? 0 : ends[k - 1] + 1 + (data.compare(ends[k - 1], 2, "\r\n") == 0);
      TActionCodeMarks marks = prototype;
      marks.Load(data.data() + start, data.data() + data.size());
      if (marks.Limit() == 0) continue;
      SCOPED_TRACE(::testing::Message() << "round " << round << ", from " << start);
      const std::size_t limit = marks.Limit();
      // The empty line's run starts at the last end; one that starts past
      // the covered lines may be seen or not.
      const bool empty = lines.EndedAtEmptyLine();
      if (!empty || ends.back() - start < limit) {
        ASSERT_EQ(marks.HasEmptyLine(), empty);
      }
      if (marks.HasEmptyLine()) continue;
      std::size_t count = 0;
      for (std::size_t i = k; i < ends.size() && ends[i] - start < limit; ++i) {
        const std::size_t at = ends[i] - start;
        ++count;
        ASSERT_EQ(marks.NextEnd(i == k ? 0 : ends[i - 1] - start + 1, limit), at);
        ASSERT_EQ(marks.NthEnd(0, count), at);
        ASSERT_EQ(marks.CountEnds(0, at + 1), count);
        ASSERT_EQ(marks.LastEndBefore(at + 1), at);
      }
      ASSERT_EQ(marks.CountEnds(0, limit), count);
    }
  }
}

// A mark stands at each TAB before the forms a checked code's field takes
// and at none of the others; checked by where the marks lie in one buffer.
TEST_P(ActionCodeMarksLinesTest, MarksBeforeTheFormsOfTheCheckedCodes) {
  const struct {
    std::string_view field;
    bool marked;
  } cases[] = {
      {"111\t", true}, {"114\r", true},     {"112\0"sv, true}, {"113 ", true},  {"0111", true},
      {" 111", true},  {"+111", true},      {"-0x1", true},    {"$6F\t", true}, {"x6F\t", true},
      {"X6F\t", true}, {"0x6F", true},      {"0X6F", true},    {"26\t", true},  {"26 x", true},
      {"1111", false}, {"115\t", false},    {"110\t", false},  {"11\t", false}, {"0\t", false},
      {"01\t", true},  {"27\t", false},     {"260\t", false},  {"2\t", false},  {"a111", false},
      {"111a", false}, {"\xB0\xA1", false},
  };
  const TActionCodeMarks prototype(Checked({26, 111, 112, 113, 114}));
  std::string data;
  std::vector<std::size_t> tabs;
  for (const auto& c : cases) {
    data += "ab";
    tabs.push_back(data.size());
    data += '\t';
    data += c.field;
    data += "cd\tef\r\n";
  }
  data += std::string(80, 'q');
  TActionCodeMarks marks = prototype;
  marks.Load(data.data(), data.data() + data.size());
  ASSERT_GT(marks.Limit(), tabs.back());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(marks.NextMark(tabs[i], tabs[i] + 1) == tabs[i], cases[i].marked)
        << ::testing::PrintToString(cases[i].field);
  }
  // No mark between the cases' TABs.
  for (std::size_t i = 0; i + 1 < tabs.size(); ++i) {
    const std::size_t next = marks.NextMark(tabs[i] + 1, tabs[i + 1]);
    EXPECT_EQ(next, tabs[i + 1]) << "after case " << i;
  }
}

}  // namespace
