// ParseLogLine against a plain field-by-field reading of the line rules, on
// many generated lines: every field boundary, NUL, short and long line the
// parser's block scan can meet.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "logdata/text_utils.h"
#include "logdata_test_support.h"
#include "reference_reading.h"

namespace {

// Field texts drawn so that numbers at and beyond the 32-bit edges, signs,
// hex forms, NULs and control units all occur.
std::u16string RandomField(std::mt19937& rng) {
  // clang-format off
  static const std::u16string_view kPieces[] = {
      u"", u"0", u"1", u"7", u"01", u"12", u"111", u"999999999", u"1000000000",
      u"2147483647", u"2147483648", u"4294967295", u"99999999999", u"-7", u"+5", u" 12",
      u"12 ", u"$6F", u"0x6f", u"x", u"-", u"abc", u"比奇城", u"张三", u"\xD83D\xDE00",
      u"\xD800", u"\0", u"a\0b", u"\x01", u"\x08", u"\x0B", u"1.0", u"2024-01-02 10:11:12",
      u"一二三四五六七八九十一二三四五六七八九十"};
  // clang-format on
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::u16string field(kPieces[pick(rng)]);
  if (rng() % 4 == 0) field += kPieces[pick(rng)];
  return field;
}

TEST(ParseLogLineRandom, AgreesWithAFieldByFieldReading) {
  ResetLogDataGlobals();
  std::mt19937 rng(20240301);
  TLogData rec;
  TLogDataView view;
  for (int i = 0; i < 200000; ++i) {
    // Mostly lines whose fields 3 to 12 are present; some short, some long.
    const int fields = static_cast<int>(rng() % 3 == 0 ? rng() % 20 : 13 + rng() % 3);
    std::u16string line;
    for (int f = 0; f < fields; ++f) {
      if (f > 0) line += u'\t';
      if (f == 3 && rng() % 4 != 0) {
        line += std::u16string(1, static_cast<char16_t>(u'0' + rng() % 10));
      } else if (rng() % 12 != 0 || f < 3) {
        line += RandomField(rng);
      }
    }
    // The parser is called with whatever the previous line left behind.
    ParseLogLine(line, rec);
    const TLogData expected = ReferenceParse(line);
    ASSERT_TRUE(SameRecord(rec, expected)) << "line " << i << " of " << line.size() << " units";
    ParseLogLine(line, view);
    ASSERT_TRUE(SameRecord(Owned(view), expected)) << "view, line " << i;
  }
}

TEST(ParseLogLineRandom, FieldsAtEveryBlockBoundary) {
  ResetLogDataGlobals();
  TLogData rec;
  TLogDataView view;
  // Field 3 to 12 texts of every length from 1 to 40, so that the TABs fall on
  // every offset of a scan block, with a NUL at every place of field 12 and after it.
  for (std::size_t width = 1; width <= 40; ++width) {
    std::u16string line = u"a\tb\tc";
    for (int f = 3; f <= 12; ++f) line += u'\t' + std::u16string(width, f == 4 ? u'图' : u'1');
    for (std::size_t extra = 0; extra < 3; ++extra) {
      std::u16string withTail = line;
      for (std::size_t k = 0; k < extra; ++k) withTail += u"\t";
      ParseLogLine(withTail, rec);
      ASSERT_TRUE(SameRecord(rec, ReferenceParse(withTail))) << width << " " << extra;
      ParseLogLine(withTail, view);
      ASSERT_TRUE(SameRecord(Owned(view), ReferenceParse(withTail))) << width << " " << extra;
      for (std::size_t nul = withTail.size() - width; nul <= withTail.size(); ++nul) {
        std::u16string withNul = withTail;
        withNul.insert(nul, 1, u'\0');
        ParseLogLine(withNul, rec);
        ASSERT_TRUE(SameRecord(rec, ReferenceParse(withNul))) << width << " NUL at " << nul;
        ParseLogLine(withNul, view);
        ASSERT_TRUE(SameRecord(Owned(view), ReferenceParse(withNul))) << width << " NUL at " << nul;
      }
    }
  }
}

}  // namespace
