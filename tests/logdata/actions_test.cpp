/*
 * Checks the action table, the lookup from code to name, and the test of whether a code is
 * checked. All three rest on the global g_CmdList, whose entry 0 is the all-actions switch and
 * whose later entries hold the known codes. Some tests rewrite its Check flags, so the tests that
 * only read them need the table in its starting state.
 */
#include "logdata/actions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "logdata_test_support.h"

namespace {

std::u16string Name(std::int32_t code) { return std::u16string(GetActName(code)); }

TEST(ActionTableTest, StartsWithEveryEntryChecked) {
  for (const TCmd& entry : g_CmdList) EXPECT_TRUE(entry.Check) << entry.Cmd;
}

TEST(ActionTableTest, HoldsTheSwitchThenTheKnownCodesInRisingOrder) {
  EXPECT_EQ(g_CmdList[0].Cmd, -1);
  EXPECT_EQ(std::u16string(g_CmdList[0].Text), u"全部动作");

  // The codes skip 17, 18 and 36 to 110, so an index is no fixed offset from its code: code 5 sits
  // at index 6, code 19 at 18 and code 114 at 38.
  std::vector<std::int32_t> expected;
  for (int c = 0; c <= 16; ++c) expected.push_back(c);
  for (int c = 19; c <= 35; ++c) expected.push_back(c);
  for (int c = 111; c <= 114; ++c) expected.push_back(c);
  std::vector<std::int32_t> codes;
  for (int i = 1; i < kCmdCount; ++i) codes.push_back(g_CmdList[i].Cmd);
  EXPECT_EQ(codes, expected);

  for (const TCmd& entry : g_CmdList) EXPECT_FALSE(entry.Text.empty()) << entry.Cmd;
}

TEST(GetActNameTest, NamesKnownCodesAndRefusesTheRest) {
  struct Case {
    std::int32_t code;
    std::u16string_view name;
  };
  const Case cases[] = {
      {0, u"取回物品"},
      {1, u"存放物品"},
      {16, u"掉落物品"},
      {19, u"人物死亡"},
      {27, u"改变城主"},
      {29, u"取回元宝寄售物品"},
      {31, u"物品放入个人商店出售"},
      {35, u"购买商铺物品"},
      {111, u"元宝改变"},
      {113, u"金刚石改变"},
      {114, u"灵符改变"},
      {-1, u"无法分析"},  // the switch's code is refused, never "全部动作"
      {-2, u"无法分析"},
      {std::numeric_limits<std::int32_t>::min(), u"无法分析"},
      {17, u"无法分析"},
      {18, u"无法分析"},
      {36, u"无法分析"},
      {110, u"无法分析"},
      {115, u"无法分析"},
      {std::numeric_limits<std::int32_t>::max(), u"无法分析"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.code), std::u16string(c.name)) << c.code;
}

TEST(GetActNameTest, AgreesWithEveryEntryAfterTheSwitch) {
  // Starts at 1 because GetActName refuses -1, so entry 0 would not give back its own text.
  for (int i = 1; i < kCmdCount; ++i) {
    EXPECT_EQ(GetActName(g_CmdList[i].Cmd), g_CmdList[i].Text) << i;
  }
}

class IsActCheckedTest : public LogDataTest {};

TEST_F(IsActCheckedTest, IsFalseForNegativeAndUnknownCodes) {
  // Only -1 has an entry here, and it still gives false while the switch is checked; the others
  // fall in the gaps or past the ends.
  for (const std::int32_t code : {-1, -2, 17, 18, 36, 110, 115, 1000}) {
    EXPECT_FALSE(IsActChecked(code)) << code;
  }
  for (int i = 1; i < kCmdCount; ++i) EXPECT_TRUE(IsActChecked(g_CmdList[i].Cmd)) << i;
}

TEST_F(IsActCheckedTest, FollowsEachEntrysOwnCheck) {
  for (TCmd& entry : g_CmdList) entry.Check = false;
  g_CmdList[0].Check = true;   // the switch does not make codes checked
  g_CmdList[6].Check = true;   // code 5
  g_CmdList[38].Check = true;  // code 114
  for (int i = 1; i < kCmdCount; ++i) {
    const bool expected = i == 6 || i == 38;
    EXPECT_EQ(IsActChecked(g_CmdList[i].Cmd), expected) << g_CmdList[i].Cmd;
  }
  EXPECT_FALSE(IsActChecked(-1));
}

}  // namespace
