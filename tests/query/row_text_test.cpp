/*
 * Checks how a log record becomes text: column by column for display, as one TAB-joined row line,
 * and as encoded bytes in an export file. The record tests start from one fixed record, change
 * only the fields they are about, and read it through a view. The export tests write into a
 * temporary folder and compare raw bytes, so encoding and line endings count too.
 */
#include "query/row_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/file_write.h"
#include "support/export_file.h"
#include "support/temp_dir.h"

namespace {

// Gives the text fields distinct values and makes nY negative, so a column that reads the wrong
// field or drops a sign shows up in the comparison.
TLogData Record(std::int32_t act) {
  TLogData rec;
  rec.nAct = act;
  rec.sMapName = u"map";
  rec.nX = 10;
  rec.nY = -1;
  rec.sObjectName = u"who";
  rec.sItemName = u"what";
  rec.s11 = u"s11";
  rec.nCount = 42;
  rec.sActObjectName = u"other";
  rec.sDate = u"2015-06-01 10:00";
  return rec;
}

TEST(RowText, HeadersAndWidths) {
  const std::u16string_view headers[] = {u"序号",     u"动作",     u"地图",   u"坐标X",    u"坐标Y",
                                         u"人物名称", u"物品名称", u"物品ID", u"交易对象", u"时间"};
  const int widths[] = {80, 80, 60, 50, 50, 100, 100, 100, 100, 140};
  for (int c = 0; c < kColumnCount; ++c) {
    EXPECT_EQ(kColumnHeaders[c], headers[c]) << c;
    EXPECT_EQ(kColumnWidths[c], widths[c]) << c;
  }
}

TEST(RowText, ColumnTexts) {
  const TLogData rec = Record(0);
  const TLogDataView view = ViewOf(rec);
  const std::u16string expected[] = {u"7",   u"取回物品", u"map", u"10",    u"-1",
                                     u"who", u"what",     u"42",  u"other", u"2015-06-01 10:00"};
  for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(ColumnText(view, 7, c), expected[c]) << c;
}

TEST(RowText, NumbersAtTheEdgesOfTheirRange) {
  TLogData rec = Record(0);
  rec.nX = INT32_MIN;
  rec.nY = INT32_MAX;
  rec.nCount = 0;
  // The view is taken after the last change to rec, so the test does not depend on whether a view
  // follows later edits.
  const TLogDataView view = ViewOf(rec);
  EXPECT_EQ(ColumnText(view, 0, 0), u"0");
  EXPECT_EQ(ColumnText(view, 1234567, 0), u"1234567");
  EXPECT_EQ(ColumnText(view, 0, 3), u"-2147483648");
  EXPECT_EQ(ColumnText(view, 0, 4), u"2147483647");
  EXPECT_EQ(ColumnText(view, 0, 7), u"0");
}

// Codes 110 and 116 pin both borders of the range. Code 115 has no action name of its own yet
// still gets the prefix, and an empty s11 leaves its separating blank, giving " 42".
TEST(RowText, ItemIdColumnPrefixesS11ForCodes111To115) {
  const struct {
    std::int32_t act;
    std::u16string_view s11;
    std::u16string_view action;
    std::u16string_view itemId;
  } cases[] = {
      {110, u"s11", u"无法分析", u"42"},     {111, u"s11", u"元宝改变", u"s11 42"},
      {114, u"s11", u"灵符改变", u"s11 42"}, {115, u"s11", u"无法分析", u"s11 42"},
      {116, u"s11", u"无法分析", u"42"},     {111, u"", u"元宝改变", u" 42"},
      {-1, u"s11", u"无法分析", u"42"},
  };
  for (const auto& c : cases) {
    TLogData rec = Record(c.act);
    rec.s11 = c.s11;
    EXPECT_EQ(ColumnText(ViewOf(rec), 0, 1), c.action) << c.act;
    EXPECT_EQ(ColumnText(ViewOf(rec), 0, 7), c.itemId) << c.act;
  }
}

TEST(RowText, RowLineKeepsInnerEmptyFieldsAndTrimsTheEnds) {
  TLogData rec = Record(0);
  EXPECT_EQ(RowLine(ViewOf(rec)), u"取回物品\tmap\t10\t-1\twho\twhat\t42\tother\t2015-06-01 10:00");

  rec.sMapName.clear();
  rec.sActObjectName.clear();
  rec.sDate.clear();
  // The cleared map name stays as two adjacent TABs, while the two empty fields at the end vanish
  // with their TABs, so the line stops at 42. The row number of column 0 is not part of the line.
  EXPECT_EQ(RowLine(ViewOf(rec)), u"取回物品\t\t10\t-1\twho\twhat\t42");

  rec.sDate = u" \t ";  // blanks at the end go with the trim
  rec.sActObjectName = u"x ";
  EXPECT_EQ(RowLine(ViewOf(rec)), u"取回物品\t\t10\t-1\twho\twhat\t42\tx");
}

TEST(RowText, AppendRowLineLeavesEarlierTextAlone) {
  TLogData rec = Record(111);
  rec.s11.clear();
  rec.sItemName.clear();
  rec.sActObjectName.clear();
  rec.sDate.clear();
  // The earlier text ends in characters the trim would remove, so a trim that ran past the start
  // of the new row would eat into it.
  std::u16string out = u"first\t \n";
  AppendRowLine(ViewOf(rec), out);
  EXPECT_EQ(out, u"first\t \n元宝改变\tmap\t10\t-1\twho\t\t 42");
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps CR LF as two bytes on Windows, where text mode would fold them into one.
  std::ifstream in(FsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RowText, ExportFileIsGbkWithCrLfAndNoBom) {
  TempDir tmp;
  const std::string path = tmp / "out";
  tmp.Write("out", "old content that must go away");
  // U+0E01 has no GBK form and comes out as "?", and an empty line still gets its CR LF.
  WriteExportFile(path, {u"取回物品\t中文", u"a\u0E01b", u""});
  EXPECT_EQ(ReadBytes(path),
            "\xC8\xA1\xBB\xD8\xCE\xEF\xC6\xB7\t\xD6\xD0\xCE\xC4\r\n"
            "a?b\r\n"
            "\r\n");

  // With no lines the file is still emptied, so nothing of the previous export remains.
  WriteExportFile(path, {});
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(RowText, ExportToMissingFolderThrows) {
  TempDir tmp;
  EXPECT_THROW(WriteExportFile(tmp / "missing/out.txt", {u"x"}), platform::FileWriteError);
}

}  // namespace
