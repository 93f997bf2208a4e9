/*
 * Checks the text helpers for reading and writing integers, trimming, comparing, searching and
 * ending paths with a separator. Most tests walk a table of inputs and expected results, with the
 * row at hand put into the failure trace where the values alone would not identify it. Integer
 * reading also gets random digit runs, judged by a separate 64-bit calculation. Texts with
 * embedded NULs carry the sv suffix, because a plain literal would end at the first NUL.
 */
#include "logdata/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/case_map.h"
#include "support/special_files.h"

using namespace std::literals;

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One input for StrToIntDef with the number it must give. An empty value marks a refused text, so
// one row serves with several defaults.
struct IntCase {
  std::u16string_view text;
  std::optional<std::int32_t> value;  // nullopt: the default comes back
};

// Accepted texts are leading U+0020 blanks, at most one sign, then decimal digits or hex digits
// after $, x or 0x in either case. Decimal must fit the signed range, but hex may fill all 32 bits
// and is taken as two's complement: $80000000 is kMin and $FFFFFFFF is -1. A minus then negates
// that, so -$FFFFFFFF gives 1, while -0x80000000 stays kMin. Leading zeros don't count towards the
// size, but $100000000 needs 33 bits and is refused.
const IntCase kIntCases[] = {
    {u"0", 0},
    {u"12", 12},
    {u" 12", 12},
    {u"    12", 12},
    {u"0012", 12},
    {u"+7", 7},
    {u"-7", -7},
    {u" -5", -5},
    {u"-0", 0},
    {u"2147483647", kMax},
    {u"-2147483648", kMin},
    {u"+2147483647", kMax},
    {u"00000000002147483647", kMax},
    {u"$6F", 111},
    {u"$6f", 111},
    {u"0x6F", 111},
    {u"0X6f", 111},
    {u"x6f", 111},
    {u"X6F", 111},
    {u" $10", 16},
    {u"+$10", 16},
    {u"-$10", -16},
    {u"-0x1f", -31},
    {u"$7FFFFFFF", kMax},
    {u"$80000000", kMin},
    {u"$FFFFFFFF", -1},
    {u"0xffffffff", -1},
    {u"-$FFFFFFFF", 1},
    {u"-0x80000000", kMin},
    {u"-$7FFFFFFF", -kMax},
    {u"$00000000FF", 255},
    // Refused forms.
    {u"", std::nullopt},
    {u"  ", std::nullopt},
    {u"+", std::nullopt},
    {u"-", std::nullopt},
    {u"12 ", std::nullopt},
    {u"1 2", std::nullopt},
    {u"\t12", std::nullopt},
    {u"\u300012", std::nullopt},
    {u"- 7", std::nullopt},
    {u"+-7", std::nullopt},
    {u"--7", std::nullopt},
    {u"12a", std::nullopt},
    {u"1.0", std::nullopt},
    {u"abc", std::nullopt},
    {u"比奇", std::nullopt},
    {u"\uFF11\uFF12", std::nullopt},  // full-width digits
    {u"2147483648", std::nullopt},
    {u"-2147483649", std::nullopt},
    {u"99999999999999999999999", std::nullopt},
    {u"FFFFFFFF", std::nullopt},
    {u"6F", std::nullopt},
    {u"$", std::nullopt},
    {u"x", std::nullopt},
    {u"0x", std::nullopt},
    {u"0X", std::nullopt},
    {u"-$", std::nullopt},
    {u"$ 1", std::nullopt},
    {u"$-1", std::nullopt},
    {u"0x-1", std::nullopt},
    {u"$G", std::nullopt},
    {u"0x1G", std::nullopt},
    {u"$1 ", std::nullopt},
    {u"$100000000", std::nullopt},
    {u"0x1FFFFFFFF", std::nullopt},
    {u"$FFFFFFFFFFFFFFFFFFFF", std::nullopt},
    {u"00x12", std::nullopt},
    {u"0$12", std::nullopt},
    {u"$$1", std::nullopt},
    {u"12\0"sv, std::nullopt},
};

TEST(StrToIntDefTest, ConvertsAcceptedFormsAndFallsBackOtherwise) {
  // Several defaults are needed because -1 and 0 are also real results: with default -1 alone,
  // $FFFFFFFF would pass even if it were refused. No row expects 4242.
  for (const std::int32_t def : {-1, 0, 4242}) {
    for (const IntCase& c : kIntCases) {
      SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)) + " default " +
                   std::to_string(def));
      EXPECT_EQ(StrToIntDef(c.text, def), c.value.value_or(def));
    }
  }
}

// Digit runs of every length around the 10-digit fast path, with a blank,
// sign or letter put in now and then, against a 64-bit reading of the digits.
TEST(StrToIntDefTest, DigitRunsAgreeWithA64BitReading) {
  // The fixed seed repeats the same texts on each run of a build, so a failure can be reproduced.
  std::mt19937 rng(41);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    const std::size_t length = 1 + rng() % 12;
    for (std::size_t i = 0; i < length; ++i) {
      // Every fifth round draws from all ten digits; the others draw only 2 to 9. A ten-digit run
      // of the latter is at least 2222222222 and overflows, so ten-digit runs that fit come only
      // from the fifth rounds.
      text += static_cast<char16_t>(round % 5 == 0 ? u"0123456789"[rng() % 10]
                                                   : u"999999999999"[rng() % 12] - rng() % 8);
    }
    // The replacement may be 9, which leaves a digit run intact, so whether the text is all digits
    // is worked out afterwards from the text itself.
    if (round % 7 == 0) text[rng() % length] = u" +-x9"[rng() % 5];
    std::optional<std::int64_t> want;
    const bool digits = text.find_first_not_of(u"0123456789") == std::u16string::npos;
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits.
    if (digits && length <= 18) {
      std::int64_t value = 0;
      for (const char16_t c : text) value = value * 10 + (c - u'0');
      if (value <= std::numeric_limits<std::int32_t>::max()) want = value;
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    if (digits) {
      // Unsigned digits cannot give -7, so that result can only mean the default came back. Texts
      // with a blank, sign or letter are left to the table above.
      EXPECT_EQ(StrToIntDef(text, -7), want.value_or(-7));
    }
    // The fast path takes up to ten digits; longer runs go the full way.
    const std::int64_t plain = PlainDigitsValue(text.data(), text.size());
    // -1 means the text is not for the fast path: a non-digit, more than ten digits or a value
    // above kMax. For 00000000012, eleven digits, it is -1 here although StrToIntDef returns 12.
    EXPECT_EQ(plain, digits && length <= 10 && want ? *want : -1);
  }
}

struct TrimCase {
  std::u16string_view text;
  std::u16string_view trimmed;
};

TEST(TrimTest, RemovesControlAndSpaceUnitsAtBothEndsOnly) {
  // Units from U+0000 to U+0020 go at the ends and stay inside the text. The row of exclamation
  // marks, U+0021, pins the first unit that must be kept.
  const TrimCase cases[] = {
      {u"", u""},
      {u"   ", u""},
      {u"\t\r\n\0\x01\x1F "sv, u""},
      {u"abc", u"abc"},
      {u"  a b  ", u"a b"},
      {u"\tx\ty\t", u"x\ty"},
      {u"\0a\0b\0"sv, u"a\0b"sv},
      {u"\r\nline\r\n", u"line"},
      {u"\x21!\x21", u"!!!"},
      {u"\u3000全角\u3000", u"\u3000全角\u3000"},  // ideographic space is above U+0020
      {u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(std::u16string(TrimView(c.text)), std::u16string(c.trimmed));
    EXPECT_EQ(Trim(c.text), std::u16string(c.trimmed));
  }
}

TEST(TrimTest, ViewPointsIntoTheGivenText) {
  const std::u16string text = u"  abc  ";
  const std::u16string_view view = TrimView(text);
  // The view starts two units into the original buffer, past the blanks, so it is valid only while
  // that text lives unchanged.
  EXPECT_EQ(view.data(), text.data() + 2);
  EXPECT_EQ(view.size(), 3u);
}

TEST(SameTextAsciiTest, FoldsOnlyAsciiLetters) {
  struct Case {
    std::u16string_view a, b;
    bool same;
  };
  const Case cases[] = {
      {u"", u"", true},
      {u".txt", u".TXT", true},
      {u"Log-", u"log-", true},
      {u"abc", u"abd", false},
      {u"abc", u"abcd", false},
      {u"abc", u"ab", false},
      {u"é", u"É", false},
      {u"[", u"{", false},  // 0x5B and 0x7B differ by 0x20 but are no letters
      {u"@", u"`", false},
      {u"2024-01-02", u"2024-01-02", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.a)) + " vs " +
                 ::testing::PrintToString(std::u16string(c.b)));
    // Both orders are checked, so a shorter first or second text is covered by the same row.
    EXPECT_EQ(SameTextAscii(c.a, c.b), c.same);
    EXPECT_EQ(SameTextAscii(c.b, c.a), c.same);
  }
}

TEST(SameTextAsciiTest, ByteFormFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameTextAscii(".txt"sv, ".TxT"sv));
  EXPECT_TRUE(SameTextAscii(""sv, ""sv));
  EXPECT_FALSE(SameTextAscii(".txt"sv, ".txt "sv));
  // These bytes differ by 0x20 just as ASCII letter pairs do, yet must stay different.
  EXPECT_FALSE(SameTextAscii("\xE9"sv, "\xC9"sv));
  EXPECT_FALSE(SameTextAscii("["sv, "{"sv));
}

struct ContainsCase {
  std::u16string_view field;
  std::u16string_view text;
  bool contained;
};

// An empty search text is found nowhere, not even in an empty field, unlike with
// std::u16string_view::find.
const ContainsCase kContainsCases[] = {
    {u"xABCy", u"abc", true},
    {u"abc", u"ABC", true},
    {u"Abc", u"abc", true},
    {u"abc", u"abc", true},
    {u"aXbc", u"abc", false},  // not contiguous
    {u"ab", u"abc", false},
    {u"abc", u"", false},
    {u"", u"abc", false},
    {u"", u"", false},
    {u"café", u"CAFÉ", true},
    {u"CAFÉ", u"é", true},
    {u"Ａ", u"A", false},  // full-width and ASCII stay apart
    {u"A", u"Ａ", false},
    {u"ａｂ", u"ＡＢ", true},
    {u"σοφία", u"ΣΟΦΊΑ", true},
    {u"Москва", u"МОСК", true},
    {u"比奇城", u"奇", true},
    {u"比奇城", u"奇比", false},
    {u"straße", u"STRASSE", false},         // one unit stays one unit
    {u"\U00010428", u"\U00010400", false},  // surrogates are not folded
    {u"a\0b"sv, u"\0B"sv, true},
};

TEST(ContainsTextTest, UpperCasesEachUnitAndSearchesPlainly) {
  for (const ContainsCase& c : kContainsCases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.field)) + " / " +
                 ::testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(ContainsText(c.field, c.text), c.contained);
    // The same row must hold when the caller upper-cases the search text beforehand; the field is
    // passed as it is in both calls.
    EXPECT_EQ(ContainsUpperText(c.field, platform::UpperCopy(c.text)), c.contained);
  }
}

TEST(ContainsUpperTextTest, TakesTheNeedleAsGiven) {
  // The needle is already upper-cased: a lower-case needle finds nothing.
  EXPECT_TRUE(ContainsUpperText(u"xabcy", u"ABC"));
  EXPECT_FALSE(ContainsUpperText(u"xABCy", u"abc"));
}

TEST(IncludeTrailingSeparatorTest, AppendsTheSeparatorOnce) {
  // Each row is a path and its expected result. Only a slash counts as the separator, so a
  // trailing backslash still gets one; a doubled slash is not collapsed, and an empty path becomes
  // a lone slash.
  const std::u16string_view cases[][2] = {
      {u"", u"/"},          {u"/", u"/"},           {u"base", u"base/"},
      {u"base/", u"base/"}, {u"base//", u"base//"}, {u"base\\", u"base\\/"},
      {u"日记", u"日记/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IncludeTrailingSeparator(Native(c[0])), Native(c[1]));
  }
}

TEST(IntToTextTest, WritesDecimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(1234), u"1234");
  EXPECT_EQ(IntToText(-7), u"-7");
  // The magnitude of the minimum is one above the 64-bit maximum, so negating it first and then
  // writing digits would overflow.
  EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::max()), u"9223372036854775807");
}

}  // namespace
