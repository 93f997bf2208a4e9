/*
 * Checks how a log record is tested against a search: first its action code against the checked
 * entries of g_CmdList, then two conditions that must both match. Each condition can be given
 * plain, as a kind and a text, or prepared once by PrepareCondition and reused for many records.
 * One table of cases with known answers drives the single-condition tests, and the same records
 * are run again through pairs of conditions. The prepared form, on records and on views of them,
 * must give the same answer as the plain one.
 */
#include "logdata/conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logdata_test_support.h"

namespace {

// Action 5 is the default, the code at index 6 of g_CmdList, so a record built without an action
// passes the action test when that entry or the switch is checked.
TLogData Rec(std::u16string object, std::u16string actObject = u"", std::u16string item = u"",
             std::u16string map = u"", std::int32_t count = 0, std::int32_t act = 5) {
  TLogData rec;
  rec.nAct = act;
  rec.sObjectName = std::move(object);
  rec.sActObjectName = std::move(actObject);
  rec.sItemName = std::move(item);
  rec.sMapName = std::move(map);
  rec.nCount = count;
  return rec;
}

// An item ID condition is compared with nCount, so these records leave every text empty.
TLogData Count(std::int32_t count) { return Rec(u"", u"", u"", u"", count); }

// A record whose every text field holds `text`.
TLogData AllTexts(std::u16string text) { return Rec(text, text, text, text); }

struct MatchCase {
  TCondKind kind;
  std::u16string_view text;
  TLogData rec;
  bool match;
};

// Item ID cases turn on the conversion to a 32-bit number. "$1F" is hex for 31 and "0012" is 12,
// while "$FFFFFFFF" wraps to -1. Text that is no number, such as "12a", and 2147483648, one past
// the largest value, become -1 as well, so they match a record whose count is -1 and not one whose
// count is 12 or 0. Text matching ignores case, even for é, but keeps full-width and ordinary
// letters apart.
const std::vector<MatchCase>& MatchCases() {
  static const std::vector<MatchCase> cases = {
      // No condition, an empty text, or a kind outside 0-5 match everything.
      {ckNone, u"xyz", Rec(u"abc"), true},
      {ckNone, u"xyz", TLogData{}, true},
      {-1, u"xyz", Rec(u"abc"), true},
      {6, u"xyz", Rec(u"abc"), true},
      {100, u"xyz", TLogData{}, true},
      {ckCharName, u"", Rec(u"abc"), true},
      {ckItemName, u"", TLogData{}, true},
      {ckItemId, u"", Count(5), true},
      {ckMapName, u"", TLogData{}, true},
      // Names: either the acting character or the other party.
      {ckCharName, u"abc", Rec(u"xABCy"), true},
      {ckCharName, u"abc", Rec(u"", u"Abc"), true},
      {ckCharName, u"abc", Rec(u"xyz", u"xyz"), false},
      {ckCharName, u"abc", Rec(u"", u"", u"abc", u"abc"), false},
      {ckCharName, u"张三", Rec(u"李四", u"张三丰"), true},
      {ckObjectName, u"abc", Rec(u"xABCy"), true},
      {ckObjectName, u"abc", Rec(u"", u"Abc"), true},
      {ckObjectName, u"abc", Rec(u"xyz", u"xyz"), false},
      {ckObjectName, u"abc", Rec(u"", u"", u"abc", u"abc"), false},
      // Item name.
      {ckItemName, u"屠龙", Rec(u"", u"", u"屠龙刀"), true},
      {ckItemName, u"屠龙", Rec(u"屠龙", u"屠龙", u"", u"屠龙"), false},
      {ckItemName, u"x", TLogData{}, false},
      {ckItemName, u"é", Rec(u"", u"", u"CAFÉ"), true},
      {ckItemName, u"Ａ", Rec(u"", u"", u"A"), false},
      {ckItemName, u"A", Rec(u"", u"", u"Ａ"), false},
      // Map name.
      {ckMapName, u"比奇", Rec(u"", u"", u"", u"比奇城"), true},
      {ckMapName, u"比奇", Rec(u"比奇", u"比奇", u"比奇"), false},
      {ckMapName, u"x", TLogData{}, false},
      // Item ID: the number alone.
      {ckItemId, u"1234", Count(1234), true},
      {ckItemId, u"1234", Count(1235), false},
      {ckItemId, u"1234", AllTexts(u"1234"), false},
      {ckItemId, u"0012", Count(12), true},
      {ckItemId, u"-5", Count(-5), true},
      {ckItemId, u"$1F", Count(31), true},
      {ckItemId, u"$FFFFFFFF", Count(-1), true},
      {ckItemId, u"12a", Count(-1), true},
      {ckItemId, u"12a", Count(12), false},
      {ckItemId, u"比奇", Count(-1), true},
      {ckItemId, u"比奇", Count(0), false},
      {ckItemId, u"2147483648", Count(-1), true},
  };
  return cases;
}

class ConditionsTest : public LogDataTest {};

TEST_F(ConditionsTest, MatchConditionPlainAndPrepared) {
  for (const MatchCase& c : MatchCases()) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " text " +
                 ::testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(MatchCondition(c.kind, c.text, c.rec), c.match);
    EXPECT_EQ(MatchCondition(PrepareCondition(c.kind, c.text), c.rec), c.match);
    // The view is taken from a record in the static table, which outlives the call.
    EXPECT_EQ(MatchCondition(PrepareCondition(c.kind, c.text), ViewOf(c.rec)), c.match);
  }
}

// Both kinds look in sObjectName and sActObjectName, so swapping one for the other must never
// change a result, whatever the record or text.
TEST_F(ConditionsTest, CharacterNameAndOtherPartyAreTheSameTest) {
  const std::u16string_view texts[] = {u"abc", u"张", u"é", u"", u"Ａ", u"1"};
  for (const MatchCase& c : MatchCases()) {
    for (const std::u16string_view text : texts) {
      EXPECT_EQ(MatchCondition(ckCharName, text, c.rec), MatchCondition(ckObjectName, text, c.rec));
    }
  }
}

// Preparation keeps the text as typed, adds an upper-case copy for the name tests and a number for
// the ID test: "$1f" gives 1 * 16 + 15 = 31. A text that is no number still gets an itemId, namely
// -1.
TEST_F(ConditionsTest, PrepareConditionConvertsOnce) {
  const TSearchCondition cond = PrepareCondition(ckItemId, u"$1f");
  EXPECT_EQ(cond.kind, ckItemId);
  EXPECT_EQ(cond.text, u"$1f");
  EXPECT_EQ(cond.upperText, u"$1F");
  EXPECT_EQ(cond.itemId, 31);

  const TSearchCondition name = PrepareCondition(ckCharName, u"café");
  EXPECT_EQ(name.upperText, u"CAFÉ");
  EXPECT_EQ(name.itemId, -1);
}

class AcceptLogDataTest : public LogDataTest {
 protected:
  // Takes indexes into g_CmdList, not action codes: CheckOnly({6}) checks code 5. Everything else
  // is cleared first, the switch at index 0 included.
  static void CheckOnly(std::initializer_list<int> indexes) {
    for (TCmd& entry : g_CmdList) entry.Check = false;
    for (const int i : indexes) g_CmdList[i].Check = true;
  }
  // Runs both forms on every call, so each test using it also checks that they agree. EXPECT_EQ is
  // needed here because the ASSERT macros cannot be used in a function that returns a value.
  static bool Accept(const TLogData& rec, TCondKind k1 = ckNone, std::u16string_view t1 = u"",
                     TCondKind k2 = ckNone, std::u16string_view t2 = u"") {
    const bool plain = AcceptLogData(rec, k1, t1, k2, t2);
    const bool prepared = AcceptLogData(rec, PrepareCondition(k1, t1), PrepareCondition(k2, t2));
    EXPECT_EQ(plain, prepared);
    return plain;
  }
};

TEST_F(AcceptLogDataTest, AllActionsSwitchPassesEveryCode) {
  CheckOnly({0});
  // -1, 17 and 115 would be refused by IsActChecked; with the switch on, the code is not looked up
  // at all.
  for (const std::int32_t act : {-1, 0, 5, 17, 114, 115}) {
    EXPECT_TRUE(Accept(Rec(u"", u"", u"", u"", 0, act))) << act;
  }
}

TEST_F(AcceptLogDataTest, WithoutTheSwitchOnlyCheckedCodesPass) {
  for (TCmd& entry : g_CmdList) entry.Check = true;
  g_CmdList[0].Check = false;
  g_CmdList[6].Check = false;  // code 5
  struct Case {
    std::int32_t act;
    bool accepted;
  };
  const Case cases[] = {{-1, false}, {0, true},   {4, true},   {5, false},
                        {17, false}, {114, true}, {115, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Accept(Rec(u"", u"", u"", u"", 0, c.act)), c.accepted) << c.act;
  }
}

// Two conditions on the same field are allowed and each is tried on its own, so "屠" and "龙" both
// match "屠龙刀" in either order. Kind 9 is outside the known range and matches everything, which
// leaves the map name to decide.
TEST_F(AcceptLogDataTest, BothConditionsMustMatch) {
  const TLogData rec = Rec(u"张三", u"李四", u"屠龙刀", u"比奇城", 1234);
  EXPECT_TRUE(Accept(rec, ckItemName, u"屠", ckItemName, u"龙"));
  EXPECT_FALSE(Accept(rec, ckItemName, u"屠", ckItemName, u"剑"));
  EXPECT_FALSE(Accept(rec, ckItemName, u"剑", ckItemName, u"屠"));
  EXPECT_TRUE(Accept(rec, ckCharName, u"李", ckItemId, u"1234"));
  EXPECT_FALSE(Accept(rec, ckCharName, u"王", ckItemId, u"1234"));
  EXPECT_FALSE(Accept(rec, ckMapName, u"比奇", ckItemId, u"1235"));
  EXPECT_TRUE(Accept(rec, ckMapName, u"比奇", 9, u"anything"));
}

TEST_F(AcceptLogDataTest, ActionTestComesBeforeTheConditions) {
  CheckOnly({1});  // code 0 only
  const TLogData rec = Rec(u"张三", u"", u"", u"", 0, 5);
  // The name matches, yet code 5 is unchecked, so the record is refused; the next record differs
  // only in having code 0.
  EXPECT_FALSE(Accept(rec, ckCharName, u"张三"));
  EXPECT_TRUE(Accept(Rec(u"张三", u"", u"", u"", 0, 0), ckCharName, u"张三"));
}

TEST_F(AcceptLogDataTest, PreparedFormAgreesOnEveryCombination) {
  const std::vector<std::pair<TCondKind, std::u16string_view>> conds = {
      {ckNone, u""},    {ckCharName, u"abc"},  {ckItemName, u"屠龙"}, {ckItemId, u"1234"},
      {ckItemId, u"x"}, {ckObjectName, u"李"}, {ckMapName, u"比奇"},  {7, u"z"},
      {ckMapName, u""}, {-3, u"abc"},
  };
  // Index 0 is the switch, and 1, 6 and 38 are codes 0, 5 and 114. Repeated indexes only fill the
  // row of three. Each set lets action 5 through, so for records built by Rec the conditions
  // decide the result.
  const int checkSets[][3] = {{0, 0, 0}, {1, 6, 38}, {6, 6, 6}};
  for (const auto& set : checkSets) {
    CheckOnly({set[0], set[1], set[2]});
    for (const MatchCase& c : MatchCases()) {
      for (const auto& [k1, t1] : conds) {
        for (const auto& [k2, t2] : conds) {
          // The plain form supplies the expected value, so this loop proves agreement only; the
          // right answers are fixed by the tests above.
          const bool expected = AcceptLogData(c.rec, k1, t1, k2, t2);
          const TSearchCondition cond1 = PrepareCondition(k1, t1);
          const TSearchCondition cond2 = PrepareCondition(k2, t2);
          EXPECT_EQ(AcceptLogData(c.rec, cond1, cond2), expected);
          EXPECT_EQ(AcceptLogData(ViewOf(c.rec), cond1, cond2), expected);
        }
      }
    }
  }
}

}  // namespace
