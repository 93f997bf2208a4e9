#include "platform/case_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::UpperCopy;
using platform::UpperInPlace;
using platform::UpperUnit;

TEST(CaseMap, UpperUnit) {
  struct Case {
    char16_t in, out;
  } cases[] = {
      {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},
      {u'0', u'0'},           {u'é', u'É'},           {u'ü', u'Ü'},
      {u'ß', u'ß'},  // no one-unit capital
      {u'α', u'Α'},           {u'я', u'Я'},           {u'比', u'比'},
      {u'城', u'城'},         {u'\uFF41', u'\uFF21'},  // full-width a stays full-width
      {u'\uFF21', u'\uFF21'}, {u'ÿ', u'Ÿ'},           {u'\0', u'\0'},
      {u'\t', u'\t'},         {u'\xD800', u'\xD800'}, {u'\xDBFF', u'\xDBFF'},
      {u'\xDC00', u'\xDC00'}, {u'\xDFFF', u'\xDFFF'}, {u'\uFFFF', u'\uFFFF'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(UpperUnit(c.in)), static_cast<int>(c.out))
        << std::hex << static_cast<int>(c.in);
  }
}

TEST(CaseMap, EveryUnitMapsToOneBmpUnitOutsideTheSurrogates) {
  for (int c = 0xD800; c <= 0xDFFF; ++c)
    ASSERT_EQ(UpperUnit(static_cast<char16_t>(c)), static_cast<char16_t>(c));
  // Nothing maps into the surrogate range.
  for (int c = 0; c < 0x10000; ++c) {
    const char16_t upper = UpperUnit(static_cast<char16_t>(c));
    if (c < 0xD800 || c > 0xDFFF) {
      ASSERT_FALSE(upper >= 0xD800 && upper <= 0xDFFF) << c;
    }
  }
}

TEST(CaseMap, WholeTextKeepsItsLength) {
  // A surrogate pair (U+10428, DESERET SMALL LETTER LONG I) stays unchanged
  // unit by unit; ß and ŉ keep one unit.
  const std::u16string text = u"aé比\U00010428ßŉｚ";
  const std::u16string expected = u"AÉ比\U00010428ßŉＺ";
  EXPECT_EQ(UpperCopy(text), expected);
  std::u16string copy = text;
  UpperInPlace(copy);
  EXPECT_EQ(copy, expected);
  EXPECT_EQ(UpperCopy(u""), u"");
}

}  // namespace
