/*
 * Checks how ParseLogLine turns a tab-separated UTF-16 line into a TLogData, and that ViewOf
 * exposes a record's values. One complete line and the record it must give are the baseline: many
 * cases swap a single field of that line and change the matching members of the expected record.
 * The parser tests run on the shared fixture because the parse obeys a global stop flag, which one
 * of them sets.
 */
#include "logdata/log_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "logdata_test_support.h"

using namespace std::literals;

// Records are written with designated initializers; the omitted members keep
// their default values.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Fields 0 to 12 of a complete line.
constexpr std::u16string_view kFullLine =
    u"f0\tf1\tf2\t5\t比奇城\t330\t268\t张三\t屠龙刀\t12345\t1\t李四\t2024-01-02 10:11:12";

// Must stay in step with kFullLine. Fields 0 to 2 have no member here, and field 10 ("1") sets
// two: the text s11 and the flag boPalyObject.
TLogData FullRecord() {
  return TLogData{.nAct = 5,
                  .sMapName = u"比奇城",
                  .nX = 330,
                  .nY = 268,
                  .sObjectName = u"张三",
                  .sItemName = u"屠龙刀",
                  .s11 = u"1",
                  .nCount = 12345,
                  .boPalyObject = true,
                  .sActObjectName = u"李四",
                  .sDate = u"2024-01-02 10:11:12"};
}

// The full line with field `index` (3 to 12) replaced by `value`.
std::u16string WithField(int index, std::u16string_view value) {
  std::u16string line(kFullLine);
  std::size_t begin = 0;
  // Each pass moves to just after the next TAB: for index 3, begin goes 3, 6, 9, where the "5"
  // stands. An index above 12 would find no TAB, and npos + 1 wraps to 0, the start of the line.
  for (int i = 0; i < index; ++i) begin = line.find(u'\t', begin) + 1;
  std::size_t end = line.find(u'\t', begin);
  // Field 12 has no TAB after it, so it ends with the line.
  if (end == std::u16string::npos) end = line.size();
  line.replace(begin, end - begin, value);
  return line;
}

// What a line without a usable action code must leave: nAct -1 and the other members at their
// defaults.
TLogData Unparsed() { return TLogData{.nAct = -1}; }

// The line is an owning string because WithField returns a temporary.
struct LineCase {
  const char* name;
  std::u16string line;
  TLogData expected;
};

class ParseLogLineTest : public LogDataTest {};

TEST_F(ParseLogLineTest, FillsFieldsThreeToTwelve) {
  // Starts from the full record, so a case states only what its changed field alters.
  auto full = [](auto change) {
    TLogData rec = FullRecord();
    change(rec);
    return rec;
  };
  // "$6F" and "0x6F" both read as 6 * 16 + 15 = 111. "$FFFFFFFF" wraps to -1 and 2147483648 is one
  // past the int32 range; both count as no action, which ends the parse. A bad number elsewhere
  // does not end it: nX and nY become -1, nCount 0. An empty field from 3 on stops the parse, but
  // a field 4 that starts with a NUL only gives an empty text, and the fields after it are still
  // read.
  const LineCase cases[] = {
      {"full line", std::u16string(kFullLine), FullRecord()},
      {"empty line", u"", Unparsed()},
      {"three fields", u"a\tb\tc", Unparsed()},
      {"four fields", u"a\tb\tc\t5", TLogData{.nAct = 5}},
      {"tab after field 3", u"a\tb\tc\t5\t", TLogData{.nAct = 5}},
      {"action 0", u"a\tb\tc\t0\tm", TLogData{.nAct = 0, .sMapName = u"m"}},
      {"negative action", WithField(3, u"-3"), Unparsed()},
      {"non-numeric action", WithField(3, u"abc"), Unparsed()},
      {"action with leading spaces", WithField(3, u" 12"), full([](TLogData& r) { r.nAct = 12; })},
      {"action with trailing space", WithField(3, u"12 "), Unparsed()},
      {"action $6F", WithField(3, u"$6F"), full([](TLogData& r) { r.nAct = 111; })},
      {"action 0x6F", WithField(3, u"0x6F"), full([](TLogData& r) { r.nAct = 111; })},
      {"action $FFFFFFFF is -1", WithField(3, u"$FFFFFFFF"), Unparsed()},
      {"action above int32", WithField(3, u"2147483648"), Unparsed()},
      {"action 2147483647", WithField(3, u"2147483647"),
       full([](TLogData& r) { r.nAct = 2147483647; })},
      {"nX not numeric", WithField(5, u"abc"), full([](TLogData& r) { r.nX = -1; })},
      {"nY not numeric", WithField(6, u"1.5"), full([](TLogData& r) { r.nY = -1; })},
      {"nX hex", WithField(5, u"$10"), full([](TLogData& r) { r.nX = 16; })},
      {"nCount not numeric", WithField(9, u"abc"), full([](TLogData& r) { r.nCount = 0; })},
      {"nCount negative", WithField(9, u"-7"), full([](TLogData& r) { r.nCount = -7; })},
      {"field 10 is 01", WithField(10, u"01"), full([](TLogData& r) {
         // s11 keeps the field as written, while the flag is set by the exact text "1" and not by
         // the number's value.
         r.s11 = u"01";
         r.boPalyObject = false;
       })},
      {"field 10 is space 1", WithField(10, u" 1"), full([](TLogData& r) {
         r.s11 = u" 1";
         r.boPalyObject = false;
       })},
      {"field 10 is 1.0", WithField(10, u"1.0"), full([](TLogData& r) {
         r.s11 = u"1.0";
         r.boPalyObject = false;
       })},
      {"field 10 is 0", WithField(10, u"0"), full([](TLogData& r) {
         r.s11 = u"0";
         r.boPalyObject = false;
       })},
      {"fields 1 and 2 empty", u"a\t\t\t7\tmap", TLogData{.nAct = 7, .sMapName = u"map"}},
      {"field 0 empty", u"\tb\tc\t7\tmap", TLogData{.nAct = 7, .sMapName = u"map"}},
      {"empty field 4", u"a\tb\tc\t5\t\t330\t268\t张三", TLogData{.nAct = 5}},
      {"empty field 8", WithField(8, u""),
       TLogData{.nAct = 5, .sMapName = u"比奇城", .nX = 330, .nY = 268, .sObjectName = u"张三"}},
      {"empty field 12", WithField(12, u""), full([](TLogData& r) { r.sDate.clear(); })},
      {"twelve fields", u"a\tb\tc\t5\tm\t1\t2\tp\ti\t3\tx\to",
       TLogData{.nAct = 5,
                .sMapName = u"m",
                .nX = 1,
                .nY = 2,
                .sObjectName = u"p",
                .sItemName = u"i",
                .s11 = u"x",
                .nCount = 3,
                .sActObjectName = u"o"}},
      {"fields after 12", std::u16string(kFullLine) + u"\textra\t\t\tmore", FullRecord()},
      {"empty field 13", std::u16string(kFullLine) + u"\t\tx", FullRecord()},
      {"NUL cuts a text", WithField(7, u"张\0三"sv),
       full([](TLogData& r) { r.sObjectName = u"张"; })},
      {"NUL cuts a number", WithField(9, u"12\0x"sv), full([](TLogData& r) { r.nCount = 12; })},
      {"NUL first in field 3",
       WithField(3,
                 u"\0"
                 u"5"sv),
       Unparsed()},
      {"NUL first in field 4", WithField(4, u"\0m"sv),
       full([](TLogData& r) { r.sMapName.clear(); })},
      {"NUL cuts field 10", WithField(10, u"1\0x"sv), FullRecord()},
      {"spaces inside texts kept", WithField(4, u" a b "),
       full([](TLogData& r) { r.sMapName = u" a b "; })},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, so no value can come from the case before; reuse has its own
    // test below.
    TLogData rec;
    ParseLogLine(c.line, rec);
    EXPECT_TRUE(SameRecord(rec, c.expected));
  }
}

// Fills one record from the full line before each short line, so any member the parse fails to
// reset shows up as an old value.
TEST_F(ParseLogLineTest, ShortLineAfterFullLineKeepsNoneOfItsValues) {
  const std::u16string_view shortLines[] = {
      u"a\tb\tc\t7\tmapX",
      u"a\tb\tc\tabc\tmapX",
      u"a\tb\tc\t7\t\tx",
      u"",
  };
  const TLogData expected[] = {
      TLogData{.nAct = 7, .sMapName = u"mapX"},
      Unparsed(),
      TLogData{.nAct = 7},
      Unparsed(),
  };
  TLogData rec;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ParseLogLine(kFullLine, rec);
    // If the record were not full here, the check after the short line would prove nothing.
    ASSERT_TRUE(SameRecord(rec, FullRecord()));
    ParseLogLine(shortLines[i], rec);
    EXPECT_TRUE(SameRecord(rec, expected[i]));
  }
}

// The record is filled first, so that the result shows the reset happens even when the flag stops
// the reading of fields.
TEST_F(ParseLogLineTest, StopFlagSetBeforeTheCallLeavesOnlyTheReset) {
  TLogData rec;
  ParseLogLine(kFullLine, rec);
  g_boStopQuery = true;
  ParseLogLine(kFullLine, rec);
  EXPECT_TRUE(SameRecord(rec, Unparsed()));
}

TEST_F(ParseLogLineTest, ReusesTheTextsCapacity) {
  TLogData rec;
  ParseLogLine(kFullLine, rec);
  // Pointers to the members, not copies, so that data() gives the current buffer after each parse.
  const std::u16string* texts[] = {&rec.sMapName, &rec.sObjectName,    &rec.sItemName,
                                   &rec.s11,      &rec.sActObjectName, &rec.sDate};
  const char16_t* buffers[6];
  for (int i = 0; i < 6; ++i) buffers[i] = texts[i]->data();

  ParseLogLine(u"a\tb\tc\t1", rec);  // resets every text
  ParseLogLine(kFullLine, rec);
  // A short text may sit inside the string object, where its address hardly changes; the
  // 19-character date is the likeliest to need a heap buffer.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texts[i]->data(), buffers[i]) << i;
}

TEST(ViewOfTest, RefersToTheRecordsTexts) {
  const TLogData rec = FullRecord();
  const TLogDataView view = ViewOf(rec);
  EXPECT_EQ(view.nAct, 5);
  // Equal addresses show that the view points at the record's own characters, so the record must
  // outlive it.
  EXPECT_EQ(view.sMapName.data(), rec.sMapName.data());
  EXPECT_EQ(view.sMapName, rec.sMapName);
  EXPECT_EQ(view.nX, 330);
  EXPECT_EQ(view.nY, 268);
  EXPECT_EQ(view.sObjectName, rec.sObjectName);
  EXPECT_EQ(view.sItemName, rec.sItemName);
  EXPECT_EQ(view.s11, rec.s11);
  EXPECT_EQ(view.nCount, 12345);
  EXPECT_TRUE(view.boPalyObject);
  EXPECT_EQ(view.sActObjectName, rec.sActObjectName);
  EXPECT_EQ(view.sDate, rec.sDate);
}

}  // namespace
