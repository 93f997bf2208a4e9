#include "query/row_text_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../logdata/scan/vector_paths.h"
#include "logdata/scan/raw_lines.h"
#include "loggen/line_maker.h"
#include "platform/byte_hex.h"
#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "query/row_text.h"

namespace {

using namespace std::string_literals;
using test_support::Hex;

// The lines written from the parsed records, as before the rows kept their bytes.
std::string ExpectedUtf8(const TLogDataView& rec) {
  std::string out(RowLineUtf8Bound(rec), '\0');
  out.resize(static_cast<std::size_t>(WriteRowLineUtf8(rec, out.data()) - out.data()));
  return out + "\n";
}
std::string ExpectedAnsi(const TLogDataView& rec) {
  return platform::ToAnsi(RowLine(rec)) + "\r\n";
}

void ExpectRowLines(const TLogDataList& list) {
  TRowLineWriter utf8;
  TRowLineWriter ansi;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const TLogDataView rec = list.View(i);
    utf8.Clear();
    utf8.AppendUtf8(list, i, "\n");
    ASSERT_EQ(Hex(utf8.Bytes()), Hex(ExpectedUtf8(rec))) << "row " << i;
    ansi.Clear();
    ansi.AppendAnsi(list, i, "\r\n");
    ASSERT_EQ(Hex(ansi.Bytes()), Hex(ExpectedAnsi(rec))) << "row " << i;
    ASSERT_EQ(ansi.Utf16Line(list, i, u"\r\n"), RowLine(rec) + u"\r\n") << "row " << i;
  }
}

// The rows of `lines` written from the lines themselves, as a sink of the
// run writes them, are those of a list that holds the lines; `padding`
// follows each line (kStoredLinePadding TABs, which a stray read would show,
// unless given).
void ExpectLineRowsAsListRows(const std::vector<std::string>& lines,
                              const std::string& padding = std::string(kStoredLinePadding, '\t')) {
  TLogDataList list;
  for (const std::string& line : lines) list.AddLine(line);
  TRowLineWriter fromList;
  TRowLineWriter fromLine;
  std::string padded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    padded.assign(lines[i]);
    padded.append(padding);
    const std::string_view line(padded.data(), lines[i].size());
    fromList.Clear();
    fromLine.Clear();
    fromList.AppendUtf8(list, i, "\n");
    fromLine.AppendLineUtf8(line, "\n");
    ASSERT_EQ(Hex(fromLine.Bytes()), Hex(fromList.Bytes())) << "row " << i;
    fromList.Clear();
    fromLine.Clear();
    fromList.AppendAnsi(list, i, "\r\n");
    fromLine.AppendLineAnsi(line, "\r\n");
    ASSERT_EQ(Hex(fromLine.Bytes()), Hex(fromList.Bytes())) << "row " << i;
  }
}

// The same rows from the lines joined by breaks, as a file's chunk holds
// them, each line found and written by AppendNextLineUtf8 (empty lines,
// which end a file's data, left out).
void ExpectNextLineRowsAsListRows(const std::vector<std::string>& lines) {
  TLogDataList list;
  std::string data;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    list.AddLine(lines[i]);
    data += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  const std::size_t size = data.size();
  data.append(kStoredLinePadding, '\t');
  TRawLines raw(data.data(), size);
  TRowLineWriter fromList;
  TRowLineWriter fromData;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    ASSERT_FALSE(raw.AtEnd()) << "row " << i;
    fromList.Clear();
    fromData.Clear();
    fromList.AppendUtf8(list, i, "\n");
    fromData.AppendNextLineUtf8(raw, "\n");
    ASSERT_EQ(Hex(fromData.Bytes()), Hex(fromList.Bytes())) << "row " << i;
  }
  EXPECT_TRUE(raw.AtEnd());
}

// Lines near the plain form and just outside it: leading zeros, numbers at
// and past the 32-bit edge, signs, the item ID prefix of actions 111 to 115,
// unknown action codes, bytes that do not encode back, NUL and empty fields,
// fields after field 12 and blanks before them, short lines.
const std::vector<std::string> kLines = {
    "GS\t1\tz\t4\t\xB1\xC8\xC6\xE6\t330\t266\t\xD5\xC5\xC8\xFD\t\xCC\xFA\xBD\xA3\t123\t0\t0\t2024-"
    "03-01 00:00:00",
    "GS\t1\tz\t112\tmap\t1\t2\tname\titem\t5\t1->2\tother\t2024-03-01 00:00:00",
    "GS\t1\tz\t115\tmap\t1\t2\tname\titem\t5\t\xB1\xC8\tother\t2024-03-01 00:00:00",
    "GS\t1\tz\t116\tmap\t1\t2\tname\titem\t5\t7\tother\t2024-03-01 00:00:00",
    "GS\t1\tz\t300\tmap\t1\t2\tname\titem\t5\t0\t0\t2024-03-01 00:00:00",
    "GS\t1\tz\t007\tmap\t007\t0\tname\titem\t0009\t0\t0\t2024-03-01 00:00:00",
    "GS\t1\tz\t4\tmap\t2147483647\t2147483648\tname\titem\t2147483647\t0\t0\td",
    "GS\t1\tz\t4\tmap\t-1\t+2\tname\titem\t 5\t0\t0\td",
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t0x1F\t0\t0\td",
    "GS\t1\tz\t4\tma\x81\t1\t2\tname\x81\titem\x81\t5\t0\t\x81\t\x81",
    "GS\t1\tz\t4\tmap\x80\xFF\t1\t2\tname\titem\t5\t0\t0\t2024\x81\xFF",
    "GS\t1\tz\t4\tm\0ap\t1\t2\tname\titem\t5\t0\t0\td"s,
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\td\textra\0\tmore"s,
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\tdate  \textra",
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0",
    "GS\t1\tz\t4\tmap\t1\t2\tname\t\t5\t0\t0\td",
    "GS\t1\tz\t4\tmap\t1\t2",
    "GS\t1\tz",
    "",
    "  GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\td  ",
    // Bytes that do not encode back only in a field not shown, or after a
    // lead byte that ends its field.
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t\x81\tother\td",
    "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\td\t\x81\t\xB1",
    "GS\t1\tz\t4\t\xB1\xC8\xB1\t1\t2\tname\titem\t5\t0\t0\td",
    // Fields longer than the sixteen-byte steps, ASCII and not.
    "GS\t1\tz\t4\tmap-of-forty-bytes-0123456789abcdefghijk\t1\t2\tname\titem\t5\t0\t0\t"
    "2024-03-01 00:00:00",
    "GS\t1\tz\t4\tm\t1\t2\t\xB1\xC8\xB1\xC8\xB1\xC8\xB1\xC8\xB1\xC8\xB1\xC8\xB1\xC8\xB1\xC8\xB1"
    "\xC8\tx\t5\t0\t0\td",
    // Field 3 starting near byte 64: TAB 2 at byte 62, 63 and 64.
    "GS\t1\t" + std::string(58, 'z') + "\t4\t\xB1\xC8\t1\t2\tname\titem\t5\t0\t0\td",
    "GS\t1\t" + std::string(59, 'z') + "\t4\t\xB1\xC8\t1\t2\tname\titem\t5\t0\t0\td",
    "GS\t1\t" + std::string(60, 'z') + "\t4\t\xB1\xC8\t1\t2\tname\titem\t5\t0\t0\td",
};

TEST(RowLineWriter, SameBytesAsTheRecordsLines) {
  TLogDataList list;
  for (const std::string& line : kLines) list.AddLine(line);
  // Twice: now most follow a row with the same last field.
  for (const std::string& line : kLines) list.AddLine(line);
  TLogData rec;
  rec.nAct = 111;
  rec.sMapName = u"比奇";
  rec.sObjectName = u"\t张三";
  rec.s11 = u"1->2";
  rec.nCount = 7;
  rec.sDate = u"2015-06-01 10:00:00 ";
  list.Add(rec);  // a record, not a line: written from its texts
  loggen::TLineMaker maker(11);
  std::string bytes;
  maker.AppendMixedLines(bytes, "2024-03-01", 20'000, 4, 9);
  TRawLines lines(bytes.data(), bytes.size());
  std::string_view line;
  std::vector<std::string> all = kLines;
  while (lines.Next(line)) {
    list.AddLine(line);
    all.emplace_back(line);
  }
  ExpectRowLines(list);
  ExpectLineRowsAsListRows(all);
  ExpectNextLineRowsAsListRows(all);
}

// Random lines of thirteen or so fields from pieces that each path treats
// apart: digits with and without leading zeros, characters of two bytes,
// lead bytes alone or before an ASCII trail, 0x80 and 0xFF, blanks, NUL,
// empty fields. Heads around 64 bytes long; runs of rows sharing their
// last field.
TEST(RowLineWriter, RandomLinesAsTheRecordsLines) {
  std::mt19937 rng(64);
  const char* const pieces[] = {"7",
                                "0",
                                "00",
                                "123",
                                "2147483647",
                                "4294967296",
                                "\xB1\xC8",
                                "\xA1\xA4",
                                "\x81\x40",
                                "\x81",
                                "\x80",
                                "\xFF",
                                " ",
                                "x",
                                "-",
                                "->",
                                "2024-03-01 00:00:00"};
  const auto field = [&](std::string& line) {
    const unsigned count = rng() % 5;
    for (unsigned k = 0; k < count; ++k) line += pieces[rng() % std::size(pieces)];
    if (rng() % 50 == 0) line.push_back('\0');
  };
  TLogDataList list;
  std::vector<std::string> lines;
  std::string date;
  for (int row = 0; row < 20'000; ++row) {
    std::string line = "GS\t1\tz\t";
    line += std::to_string(rng() % 2 ? 111 + rng() % 6 : rng() % 300);
    const unsigned fields = 8 + rng() % 4;
    for (unsigned k = 0; k < fields; ++k) {
      line.push_back('\t');
      if (k == 1 || k == 2 || k == 5) {
        line += std::to_string(rng() % 100'000);
      } else {
        field(line);
      }
    }
    if (rng() % 4 == 0) {
      date.clear();
      field(date);
    }
    line += "\t" + date;
    list.AddLine(line);
    lines.push_back(line);
  }
  ExpectRowLines(list);
  ExpectLineRowsAsListRows(lines);
  ExpectNextLineRowsAsListRows(lines);
}

// The bytes a list keeps of `line`: trimmed, from field 3 on.
std::size_t StoredSize(std::string_view line) {
  line = line.substr(line.find_first_not_of(' '));
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  std::size_t start = 0;
  for (int field = 0; field < 3; ++field) start = line.find('\t', start) + 1;
  return line.size() - start;
}

// Rows whose bytes end a block exactly, and rows that end the list, read
// nothing of what follows them as their own: each line of the table is
// stored after a row that leaves room for exactly it, then again (its last
// field shared with the row before, in a new block), then as the list's
// last row. The lines end with bytes at or above 0x80 or hold more than one
// sixteen- or 64-byte step.
TEST(RowLineWriter, RowsAtTheEndsOfBlocks) {
  std::vector<std::string> lines = {
      "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\t2024-03-01 00:00:00",
      "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t\xB1\xC8\t\xB1\xC8",
      "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\t\xB1",
      "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t0\td\xB1\xC8\xB1",
      "GS\t1\tz\t4\tmap\t1\t2\tname\titem\t5\t0\t\x81",
      "GS\t1\tz\t113\t\xB1\xC8\xC6\xE6\t330\t266\t\xD5\xC5\xC8\xFD\t\xCC\xFA\xBD\xA3\t123\t1->2"
      "\t\xB1\xC8\t\xB1\xC8\xB1\xC8",
  };
  // Stored parts of 63 to 66 bytes and past 100, the date shared or not.
  for (const std::size_t pad : {46, 47, 48, 49, 90}) {
    lines.push_back("GS\t1\tz\t4\t" + std::string(pad, 'm') + "\t1\t2\tn\ti\t5\t0\t0\td");
    lines.push_back("GS\t1\tz\t4\t" + std::string(pad - 1, 'm') +
                    "\xB1\t1\t2\tn\ti\t5\t0\t\xB1\xC8\t\xB1");
  }
  for (const std::string& line : lines) {
    TLogDataList list;
    list.AddLine("GS\t1\tz\t" + std::string(TLogDataList::kBlockBytes - StoredSize(line), 'x'));
    list.AddLine(line);
    list.AddLine(line);
    list.AddLine(line);
    TRowLineWriter writer;
    for (std::size_t i = 1; i < list.Count(); ++i) {
      const TLogDataView rec = list.View(i);
      writer.Clear();
      writer.AppendUtf8(list, i, "\n");
      ASSERT_EQ(Hex(writer.Bytes()), Hex(ExpectedUtf8(rec))) << Hex(line) << " row " << i;
      writer.Clear();
      writer.AppendAnsi(list, i, "\r\n");
      ASSERT_EQ(Hex(writer.Bytes()), Hex(ExpectedAnsi(rec))) << Hex(line) << " row " << i;
      ASSERT_EQ(writer.Utf16Line(list, i, u"\r\n"), RowLine(rec) + u"\r\n") << Hex(line);
    }
  }
}

// Field 11's TAB at each place around byte 63 of the stored line, where the
// fields stop coming from one set of masks: the map ends in ASCII, a pair or
// a lead byte alone, field 11 is ASCII or a pair, the date is shared with the
// row before or not, and ends in ASCII or a pair.
TEST(RowLineWriter, FieldElevenEndingAroundByte63) {
  TLogDataList list;
  for (std::size_t length = 40; length < 56; ++length) {
    for (const char* mapEnd : {"m", "\xB1\xC8", "\x81"}) {
      for (const char* other : {"0", "\xB1\xC8"}) {
        for (const char* date : {"2024-03-01 00:00:00", "2024-03-01 \xB1\xC8"}) {
          const std::string line = "GS\t1\tz\t4\t" + std::string(length, 'm') + mapEnd +
                                   "\t1\t2\tn\ti\t5\t0\t" + other + "\t" + date;
          list.AddLine(line);
          list.AddLine(line);
        }
      }
    }
  }
  ExpectRowLines(list);
}

// One writer over rows read in order while the list grows, and after it was
// cleared and filled with other lines, their dates shared or not.
TEST(RowLineWriter, RowsInOrderWhileTheListGrowsAndAfterAClear) {
  TLogDataList list;
  TRowLineWriter writer;
  const auto expectFrom = [&](std::size_t first) {
    for (std::size_t i = first; i < list.Count(); ++i) {
      writer.Clear();
      writer.AppendUtf8(list, i, "\n");
      ASSERT_EQ(Hex(writer.Bytes()), Hex(ExpectedUtf8(list.View(i)))) << "row " << i;
    }
  };
  const std::string head = "GS\t1\tz\t4\t\xB1\xC8\t1\t2\tname\titem\t5\t0\t0\t";
  for (const char* date : {"2024-03-01 00:00:00", "2024-03-01 00:00:00", "\xB1\xC8 00:00"}) {
    list.AddLine(head + date);
  }
  expectFrom(0);
  const std::size_t read = list.Count();
  for (const char* date : {"\xB1\xC8 00:00", "2024-03-01 00:00:01", "2024-03-01 00:00:01"}) {
    list.AddLine(head + date);
  }
  expectFrom(read);
  for (const char* date : {"\xB1\xC8 00:00", "\x81", "\x81", "2024-03-01 00:00:00 ", "x y"}) {
    list.Clear();
    list.AddLine(head + "2024-03-01 00:00:01");
    list.AddLine(head + date);
    list.AddLine(head + date);
    expectFrom(0);
  }
}

// Lines around the places where a line's fields stop coming from one set of
// masks: field 3 starting at bytes 62 to 65, field 11's TAB at bytes 61 to 64
// from there, lines of 63, 64 and 127 to 129 bytes; each with fields and
// dates just outside the plain form. The vector paths on and off.
class RowLinesAroundTheMasks : public TVectorPathsTest {};

TEST_P(RowLinesAroundTheMasks, WrittenFromTheLineAsFromTheList) {
  // Field 3 to field 11 with a map of `mapBytes`; {field, bytes} replaces one.
  const auto fields = [](std::size_t mapBytes, int replaced, const std::string& bytes) {
    std::vector<std::string> f = {"4", std::string(mapBytes, 'm'), "1", "2", "n", "i", "5", "0",
                                  "0"};
    if (replaced >= 0) f[static_cast<std::size_t>(replaced)] = bytes;
    std::string out;
    for (const std::string& field : f) out += field + "\t";
    return out;
  };
  const std::vector<std::pair<int, std::string>> variants = {
      {-1, ""},           {0, "112"},      {0, "0112"},      {0, "4a"},         {2, "01"},
      {3, "1x"},          {3, "-2"},       {6, "0005"},      {6, "2147483647"}, {6, "2147483648"},
      {6, "12345678901"}, {5, ""},         {4, "n\0b"s},     {1, "\xB1\xC8"},   {1, "m\x81"},
      {8, "\xB1"},        {0, "12345678"}, {2, "999999999"}, {3, "2147483648"}};
  const std::vector<std::string> dates = {"2024-03-01 00:00:00",
                                          "d",
                                          "2024-03-01 00:00:00\tmore",
                                          "d\t\t",
                                          "\tmore",
                                          "d\0x"s,
                                          "2024-03-01 \xB1\xC8",
                                          "2024-03-01 00:00:00 ",
                                          std::string(32, 'd'),
                                          std::string(33, 'd'),
                                          std::string(40, 'd') + "\txy",
                                          "d \t"};
  const std::string base = fields(0, -1, "");
  const std::size_t baseEleven = base.size() - 1;  // field 11's TAB with no map
  std::vector<std::string> lines;
  for (const std::size_t field3 : {6, 62, 63, 64, 65}) {
    const std::string front = "GS\t1\t" + std::string(field3 - 6, 'z') + "\t";
    for (const std::size_t eleven :
         {std::size_t{0}, std::size_t{61}, std::size_t{62}, std::size_t{63}, std::size_t{64}}) {
      const std::size_t map = eleven == 0 ? 3 : eleven - baseEleven;
      for (const auto& [replaced, bytes] : variants) {
        for (const std::string& date : dates) {
          lines.push_back(front + fields(map, replaced, bytes) + date);
        }
        // Blanks at either end, and lines cut to a number of bytes by
        // their date.
        const std::string plain = front + fields(map, replaced, bytes);
        lines.push_back(" " + plain + "d");
        lines.push_back("\t" + plain + "d");
        lines.push_back(plain + "d ");
        lines.push_back(plain + "d\t\0"s);
        for (const std::size_t length : {63, 64, 127, 128, 129}) {
          if (length > plain.size())
            lines.push_back(plain + std::string(length - plain.size(), 'd'));
        }
      }
    }
  }
  // Blanks that move the fields when trimmed; lines of fewer fields.
  for (const char* line :
       {"\tGS\tz\t4\tm\t1\t2\tn\ti\t5\t0\t0\td", "\t\tGS\t4\tm\t1\t2\tn\ti\t5\t0\t0\td", "GS",
        "GS\t1", "GS\t1\tz", "GS\t1\tz\t4\tm\t1\t2\tn\ti\t5\t0\t0"}) {
    lines.emplace_back(line);
  }
  TLogDataList list;
  for (const std::string& line : lines) list.AddLine(line);
  ExpectRowLines(list);
  ExpectLineRowsAsListRows(lines);
  ExpectNextLineRowsAsListRows(lines);
  // As in a block of the file: the next line's break and bytes follow.
  std::string next = "\nGS\t1\tz\t4\tm\t1\t2\tn\ti\t5\t0\t0\t2024-03-01 00:00:00";
  while (next.size() < kStoredLinePadding) next += next;
  ExpectLineRowsAsListRows(lines, next);
}

INSTANTIATE_TEST_SUITE_P(VectorPaths, RowLinesAroundTheMasks, ::testing::Bool());

TEST(RowLineWriter, CollectsLinesAndBytesInOrder) {
  TLogDataList list;
  list.AddLine(kLines[0]);
  list.AddLine(kLines[1]);
  TRowLineWriter writer;
  writer.AppendUtf8(list, 1, "\n");
  writer.AppendBytes("--");
  writer.AppendUtf8(list, 0, "\n");
  EXPECT_EQ(std::string(writer.Bytes()),
            ExpectedUtf8(list.View(1)) + "--" + ExpectedUtf8(list.View(0)));
  writer.Clear();
  EXPECT_TRUE(writer.Bytes().empty());
}

}  // namespace
