// Containment of ASCII texts decided on a field's bytes, against the decoded
// and upper-cased text, and the code page and case table properties it rests on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logdata/scan/ascii_text_search.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

using namespace std::literals;

namespace {

// What the parse makes of a field: its decoding up to the first U+0000.
bool DecodedFieldHolds(std::string_view field, std::u16string_view upperText) {
  const std::u16string text = platform::FromAnsi(field);
  return ContainsUpperText(std::u16string_view(text).substr(0, text.find(u'\0')), upperText);
}

TEST(AsciiTextSearch, CaseTableUpperCasesAsciiByAsciiRulesAndNothingElseToAscii) {
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    const char16_t upper = unit >= u'a' && unit <= u'z' ? unit - 0x20 : unit;
    ASSERT_EQ(platform::UpperUnit(unit), upper) << int{unit};
  }
  // Every unit decoded from a byte of 0x80 or more, alone or in a pair (and
  // the units decoded next to it), upper-cases to ASCII only when it is an
  // ASCII byte standing for itself.
  for (int first = 0x80; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      const std::u16string text = platform::FromAnsi(bytes);
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::UpperUnit(text[i]) >= 0x80) continue;
        ASSERT_TRUE(i == text.size() - 1 && second >= 0 && second < 0x80 && text[i] == second)
            << first << " " << second;
      }
    }
  }
}

TEST(AsciiTextSearch, TextsOfAsciiCapitalsAndUnitsWithExactBytes) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"S", true},      {u"VIP CARD", true}, {u"12", true},      {u"A-B_C!~", true},
      {u"É", true},      {u"屠龙", true},     {u"丄A1", true},    {u"€", true},
      {u"", false},      {u"ab", false},      {u"屠龙a", false},  {u"A\tB", false},
      {u"A\0"sv, false}, {u"\x7F", true},     {u"\uFFFD", false}, {u"\U0001F600", false},
  };
  for (const auto& [text, decided] : cases) {
    EXPECT_EQ(TAsciiTextSearch::ForText(text).has_value(), decided) << platform::ToUtf8(text);
  }
}

TEST(AsciiTextSearch, FieldHoldsAsTheDecodedFieldDoes) {
  struct TCase {
    std::string_view field;
    std::u16string_view upperText;
    bool holds;
  };
  const TCase cases[] = {
      {"Sam", u"S", true},
      {"sam", u"S", true},
      {"xs", u"S", true},
      {"Tom", u"S", false},
      {"", u"S", false},
      // A letter after an odd run of lead bytes is their last one's trail.
      {"\x81S", u"S", false},
      {"\x81\x81S", u"S", true},
      {"\x81\x81\x81s", u"S", false},
      {"\xB0\xA1S", u"S", true},
      {"\x81"
       "a",
       u"A", false},
      {"\x81"
       "aa",
       u"A", true},
      {"\x81SSA", u"SA", true},
      {"\x81SA", u"SA", false},
      {"\x81\x40\x81S", u"S", false},
      // Bytes that never trail: a lead byte before them stands alone.
      {"\x81"
       "1",
       u"1", true},
      {"\x81 A", u" A", true},
      {"\x81\x7FS", u"S", true},
      {"\x80S", u"S", true},
      {"\xFFS", u"S", true},
      // The record text ends at the first NUL.
      {"x\0S"sv, u"S", false},
      {"S\0x"sv, u"S", true},
      {"\0S"sv, u"S", false},
      {"vip card", u"VIP CARD", true},
      {"vip\xB0\xA1 card", u"VIP CARD", false},
      {"xVIP CARx", u"VIP CARD", false},
      {"VIP CAR", u"VIP CARD", false},
      {"a_b", u"A_B", true},
      {"a\x7F"
       "b",
       u"A_B", false},
      // Pairs: a lead byte starts a character after an even run of them, and
      // a trail that is an ASCII capital matches itself only.
      {"\xC4\xA7", u"魔", true},
      {"x\xB0\xA1\xC4\xA7", u"魔", true},
      {"\x81\xC4\xA7", u"魔", false},
      {"\x81\x81\xC4\xA7", u"魔", true},
      {"\xC4\xA7\xC4", u"魔", true},
      {"\xC4", u"魔", false},
      {"\x81\x41", u"丄", true},
      {"\x81\x61", u"丄", false},
      {"\x81\x41"
       "a",
       u"丄A", true},
      {"\x81\x41"
       "b",
       u"丄A", false},
      {"x\0\xC4\xA7"sv, u"魔", false},
      {"\xA8\xA6", u"É", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.field)) + " " +
                 platform::ToAnsi(c.upperText));
    ASSERT_EQ(DecodedFieldHolds(c.field, c.upperText), c.holds);
    const std::optional<TAsciiTextSearch> search = TAsciiTextSearch::ForText(c.upperText);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->FieldHolds(c.field), c.holds);
  }
}

// Every field of up to four bytes over an alphabet, against texts of one and
// two units: letters, lead and trail bytes, NUL and a digit for ASCII texts;
// for texts with pairs their bytes, lead bytes, a trail that is an ASCII
// capital and its small letter.
TEST(AsciiTextSearch, AgreesWithTheDecodedFieldOnEveryShortField) {
  struct TCase {
    std::string_view alphabet;
    std::vector<std::u16string_view> texts;
  };
  const TCase cases[] = {
      {"sSa1\0\x81\xB0\xFF\x7F"sv, {u"S", u"A", u"1", u"SA", u"AS", u"S1", u"SS"}},
      {"Aa1@\0\x81\xC4\xA7\xB0\xFF\xA8\xA6"sv,
       {u"魔", u"丄", u"É", u"魔A", u"A魔", u"丄1", u"魔魔"}},
  };
  for (const TCase& c : cases) {
    const std::size_t count = c.alphabet.size();
    for (const std::u16string_view text : c.texts) {
      const std::optional<TAsciiTextSearch> search = TAsciiTextSearch::ForText(text);
      ASSERT_TRUE(search) << platform::ToUtf8(text);
      for (std::size_t length = 0; length <= 4; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= count;
        for (std::size_t n = 0; n < combinations; ++n) {
          std::string field;
          for (std::size_t i = 0, rest = n; i < length; ++i, rest /= count) {
            field += c.alphabet[rest % count];
          }
          const bool holds = DecodedFieldHolds(field, text);
          ASSERT_EQ(search->FieldHolds(field), holds)
              << ::testing::PrintToString(field) << " " << platform::ToUtf8(text);
          // Started at the first byte that may begin the text.
          const std::size_t from =
              field.find_first_of(std::string{search->FirstByte(), search->OtherFirstByte()});
          ASSERT_EQ(search->FieldHolds(field, from == std::string::npos ? field.size() : from),
                    holds)
              << ::testing::PrintToString(field) << " " << platform::ToUtf8(text);
        }
      }
    }
  }
}

}  // namespace
