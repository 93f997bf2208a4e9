#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/byte_hex.h"

namespace {

using platform::AppendToAnsi;
using platform::FromAnsi;
using platform::TDecodeBuffer;
using platform::ToAnsi;
using test_support::Hex;

TEST(CodePageDecode, BufferReserveKeepsTheUnitsAskedFor) {
  TDecodeBuffer buffer;
  char16_t* data = buffer.Reserve(0, 4);
  std::u16string_view(u"abcd").copy(data, 4);
  EXPECT_EQ(buffer.Reserve(4, 3), data);  // enough room already
  data = buffer.Reserve(3, 1000);
  EXPECT_GE(buffer.Capacity(), 1000u);
  EXPECT_EQ(std::u16string_view(data, 3), u"abc");
}

struct KnownText {
  std::string bytes;
  std::u16string text;
};

class CodePageKnown : public ::testing::TestWithParam<KnownText> {};

TEST_P(CodePageKnown, DecodesAndEncodes) {
  EXPECT_EQ(FromAnsi(GetParam().bytes), GetParam().text);
  EXPECT_EQ(ToAnsi(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Gbk, CodePageKnown,
    ::testing::Values(KnownText{"\xB1\xC8\xC6\xE6\xB3\xC7", u"比奇城"}, KnownText{"\x80", u"€"},
                      KnownText{"abc\t123", u"abc\t123"},
                      KnownText{std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      KnownText{"\xCE\xE4\xC6\xF7 Lv.10\t\xA1\xA3", u"武器 Lv.10\t。"},
                      KnownText{"", u""}));

TEST(CodePageDecode, UndecodableBytesAreReplacedNotDropped) {
  // A lone lead byte at the end and a lead byte before a byte that cannot
  // follow it both still give a character.
  EXPECT_EQ(FromAnsi("A\x81").size(), 2u);
  // clang-format off
  EXPECT_EQ(FromAnsi("\x81" "0").back(), u'0');
  EXPECT_EQ(FromAnsi("\x81" "0").size(), 2u);
  // clang-format on
}

TEST(CodePageEncode, CharactersTheCodePageLacksBecomeQuestionMarks) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"😀", "?"},   // outside the BMP: one mark for the pair
      {u"한", "?"},  // Hangul syllable
      {u"a😀b", "a?b"},
      {std::u16string(1, u'\xD800'), "?"},      // unpaired lead surrogate
      {std::u16string(u"x\xDC00y", 3), "x?y"},  // unpaired trail surrogate
      {std::u16string(u"\xD800\xD800", 2), "??"},
      {u"城😀城", "\xB3\xC7?\xB3\xC7"},
      {u"a\u00ADb", "ab"},      // default-ignorable: nothing
      {u"a\U000E0041b", "ab"},  // a tag character, outside the BMP
  };
  for (const auto& c : cases) EXPECT_EQ(ToAnsi(c.text), c.bytes) << Hex(c.bytes);
}

TEST(CodePageEncode, AppendsAfterExistingBytes) {
  std::string out = "head";
  AppendToAnsi(u"比", out);
  AppendToAnsi(u"", out);
  EXPECT_EQ(out, "head\xB1\xC8");
}

TEST(CodePageEncode, LongTextRoundTrips) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += u"比奇城\t武器😀";
  const std::string bytes = ToAnsi(text);
  std::u16string expected;
  for (int i = 0; i < 5000; ++i) expected += u"比奇城\t武器?";
  EXPECT_EQ(FromAnsi(bytes), expected);
}

}  // namespace
