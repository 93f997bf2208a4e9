#include "query/log_data_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "loggen/line_maker.h"
#include "platform/code_page.h"

using namespace std::string_literals;

namespace {

TLogData Numbered(int i) {
  TLogData rec;
  rec.nAct = i % 120;
  rec.nX = i;
  rec.nY = -i;
  rec.nCount = i * 7;
  rec.boPalyObject = i % 2 == 1;
  const std::u16string n(std::u16string(u"#") + static_cast<char16_t>(u'A' + i % 26));
  rec.sMapName = u"map" + n;
  rec.sObjectName = i % 3 == 0 ? u"" : u"名字" + n;
  rec.sItemName = std::u16string(static_cast<std::size_t>(i % 40), u'物');
  rec.s11 = i % 5 == 0 ? u"" : u"1";
  rec.sActObjectName = u"other";
  rec.sDate = u"2015-06-01 10:00:00";
  return rec;
}

void ExpectSame(const TLogDataView& v, const TLogData& r) {
  EXPECT_EQ(v.nAct, r.nAct);
  EXPECT_EQ(v.nX, r.nX);
  EXPECT_EQ(v.nY, r.nY);
  EXPECT_EQ(v.nCount, r.nCount);
  EXPECT_EQ(v.boPalyObject, r.boPalyObject);
  EXPECT_EQ(v.sMapName, r.sMapName);
  EXPECT_EQ(v.sObjectName, r.sObjectName);
  EXPECT_EQ(v.sItemName, r.sItemName);
  EXPECT_EQ(v.s11, r.s11);
  EXPECT_EQ(v.sActObjectName, r.sActObjectName);
  EXPECT_EQ(v.sDate, r.sDate);
}

TEST(LogDataList, KeepsIndependentCopiesAcrossStorageBoundaries) {
  TLogDataList list;
  list.Add(TLogData{});  // a record without any text first
  TLogData big = Numbered(1);
  big.sItemName.assign(3'000'000, u'x');  // larger than a text block
  list.Add(big);
  constexpr int kCount = 30'000;  // several slot arrays and text blocks
  for (int i = 0; i < kCount; ++i) {
    TLogData rec = Numbered(i);
    list.Add(rec);
    rec.sMapName = u"changed";  // the stored copy does not follow
  }
  ASSERT_EQ(list.Count(), kCount + 2u);
  ExpectSame(list.View(0), TLogData{});
  ExpectSame(list.View(1), big);
  for (int i = 0; i < kCount; i += 997) ExpectSame(list.View(i + 2), Numbered(i));
  ExpectSame(list.View(kCount + 1), Numbered(kCount - 1));

  // Disposal in index order, as the run and the window do it, then Clear.
  for (std::size_t i = 0; i < list.Count(); ++i) list.Dispose(i);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);

  list.Add(Numbered(3));
  ASSERT_EQ(list.Count(), 1u);
  ExpectSame(list.View(0), Numbered(3));
}

TEST(LogDataList, ViewsStayValidWhileRecordsAreAdded) {
  TLogDataList list;
  list.Add(Numbered(4));
  const TLogDataView first = list.View(0);
  for (int i = 0; i < 100'000; ++i) list.Add(Numbered(i));
  ExpectSame(first, Numbered(4));
}

// Runs of equal dates, empty dates and records too large for the rest of a
// block: each record reads back its own date, also while the records before
// it are disposed of (the sanitizer build sees a date left in a freed block).
TEST(LogDataList, EqualDatesOfConsecutiveRecords) {
  std::vector<TLogData> records;
  const std::u16string dates[] = {u"2024-03-01 00:00:00", u"2024-03-01 00:00:01", u"", u"x"};
  for (int i = 0; i < 20'000; ++i) {
    TLogData rec = Numbered(i);
    rec.sDate = dates[(i / 7) % 4];
    if (i % 5000 == 4999) rec.sItemName.assign(1'500'000, u'y');  // starts a new block
    records.push_back(rec);
  }
  TLogDataList list;
  // Owned records and views of them, in turn: the date of one may be shared with the other.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i % 2 == 0) {
      list.Add(records[i]);
    } else {
      list.Add(ViewOf(records[i]));
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) ExpectSame(list.View(i), records[i]);
  for (std::size_t i = 0; i < records.size(); ++i) {
    list.Dispose(i);
    if (i % 1000 == 999) {
      for (std::size_t k = i + 1; k < records.size(); k += 97) ExpectSame(list.View(k), records[k]);
    }
  }
  list.Clear();
  list.Add(records[1]);  // nothing of the old blocks is shared after Clear
  ExpectSame(list.View(0), records[1]);
}

// Text lengths at and past the 16-bit edge, in every field, among short
// records: each record reads back its own lengths.
TEST(LogDataList, TextsOfEveryLengthAroundTheSixteenBitEdge) {
  const std::size_t lengths[] = {65534, 65535, 65536, 65537, 200000};
  std::vector<TLogData> records;
  for (int f = 0; f < 6; ++f) {
    for (const std::size_t n : lengths) {
      TLogData rec = Numbered(static_cast<int>(records.size()));
      std::u16string* const texts[] = {&rec.sMapName, &rec.sObjectName,    &rec.sItemName,
                                       &rec.s11,      &rec.sActObjectName, &rec.sDate};
      texts[f]->assign(n, static_cast<char16_t>(u'a' + f));
      records.push_back(rec);
      records.push_back(Numbered(static_cast<int>(records.size())));  // a short one between
    }
  }
  TLogDataList list;
  for (const TLogData& rec : records) list.Add(rec);
  ASSERT_EQ(list.Count(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) ExpectSame(list.View(i), records[i]);
  for (std::size_t i = 0; i < records.size(); ++i) list.Dispose(i);
  list.Clear();
  list.Add(Numbered(1));
  ExpectSame(list.View(0), Numbered(1));
}

}  // namespace

namespace {

// What the run parses from the raw line: the record the row must give.
TLogData ParsedLine(std::string_view raw) {
  TLogData rec;
  ParseLogLine(TrimView(platform::FromAnsi(raw)), rec);
  return rec;
}

std::vector<std::string> RawLinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  TRawLines raw(bytes.data(), bytes.size());
  std::string_view line;
  while (raw.Next(line)) lines.emplace_back(line);
  return lines;
}

// Lines whose bytes test the stored form: blanks and TABs at both ends, fewer
// than four fields, empty fields, NUL bytes in fields 0 to 2 and later, lead
// bytes before a TAB, a blank or the line's end, fields after field 12.
const std::vector<std::string>& HandMadeLines() {
  static const std::vector<std::string> lines = {
      "",
      " \t ",
      "a",
      "a\tb",
      "a\tb\tc",
      "a\tb\tc\t",
      "a\tb\tc\t \t ",
      "\t\ta\tb\tc\t5\tmap",
      "  a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\t2024-03-01 00:00:00  ",
      "a\tb\tc\t\t5\tmap",
      "a\t\0b\tc\t5\tm\0ap\t1\t2"s,
      "a\tb\tc\t5\tmap\x81\t1\t2\tname\x81 \t\x81",
      "a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\t2024-03-01 00:00:00\textra\tfields",
      "a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\tdate \t\t ",
      "a\tb\tc\t-5\tmap\t1",
      "a\tb\tc\t0x1F\tmap\t$7\t 8\tname\titem\t+9",
      "a\tb\tc\t5\t\xB1\xC8\xC6\xE6\t1\t2\t\xD5\xC5\xC8\xFD\titem\t9\t1\tother\t\x80\xFF",
      "a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\t",
  };
  return lines;
}

void ExpectRowsParseAsLines(const TLogDataList& list, const std::vector<std::string>& lines) {
  ASSERT_EQ(list.Count(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    ExpectSame(list.View(i), ParsedLine(lines[i]));
  }
}

TEST(LogDataList, StoredLinesGiveTheParseOfTheirLines) {
  std::vector<std::string> lines = HandMadeLines();
  loggen::TLineMaker maker(7);
  std::string bytes;
  // Many lines a second, as in the logs: runs of equal dates.
  maker.AppendMixedLines(bytes, "2024-03-01", 30'000, 5, 9);
  for (std::string& line : RawLinesOf(bytes)) lines.push_back(std::move(line));
  // Twice over: the hand-made lines also follow lines that share their date.
  lines.insert(lines.end(), HandMadeLines().begin(), HandMadeLines().end());
  TLogDataList list;
  for (const std::string& line : lines) list.AddLine(line);
  ExpectRowsParseAsLines(list, lines);
}

// A run stopped by the user leaves the stop flag set; its rows still read back.
TEST(LogDataList, StoredLinesReadBackAfterAStop) {
  const std::string line = "a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\t2024-03-01 00:00:00";
  TLogDataList list;
  list.AddLine(line);
  g_boStopQuery = true;
  const TLogDataView rec = list.View(0);
  g_boStopQuery = false;
  ExpectSame(rec, ParsedLine(line));
  EXPECT_EQ(rec.nAct, 5);
}

// Rows of equal dates across blocks and index arrays, with lines longer than
// a block among them, read back while the rows before them are disposed of
// (the sanitizer build sees a date read from a freed block).
TEST(LogDataList, SharedDatesAcrossBlocksWhileDisposing) {
  std::vector<std::string> lines;
  const std::string date = "\t2024-03-01 00:00:00";
  for (int i = 0; i < 200'000; ++i) {
    std::string line = "GS\t" + std::to_string(i) + "\tz\t4\tmap\t1\t2\tname\t";
    line += i % 50'000 == 49'999 ? std::string(5'000'000, 'x') : "item" + std::to_string(i % 7);
    line += "\t9\t0\t0";
    line += i % 1000 < 990 ? date : "\t2024-03-01 00:00:0" + std::to_string(i % 10);
    lines.push_back(std::move(line));
  }
  TLogDataList list;
  for (const std::string& line : lines) list.AddLine(line);
  ExpectRowsParseAsLines(list, lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    list.Dispose(i);
    if (i % 4099 == 4098) {
      for (std::size_t k = i + 1; k < lines.size(); k += 331) {
        ExpectSame(list.View(k), ParsedLine(lines[k]));
      }
    }
  }
  list.Clear();
}

// Lines and records in one list, each read back as it was added.
TEST(LogDataList, LinesAndRecordsTogether) {
  const std::string line = "a\tb\tc\t5\tmap\t1\t2\tname\titem\t9\t1\tother\t2024-03-01 00:00:00";
  TLogDataList list;
  list.AddLine(line);
  list.Add(Numbered(3));
  list.AddLine(line);
  list.Add(Numbered(4));
  ExpectSame(list.View(0), ParsedLine(line));
  ExpectSame(list.View(1), Numbered(3));
  ExpectSame(list.View(2), ParsedLine(line));
  ExpectSame(list.View(3), Numbered(4));
  TStoredLine stored;
  EXPECT_TRUE(list.StoredLine(2, stored));
  EXPECT_FALSE(list.StoredLine(3, stored));
}

}  // namespace

namespace {

// Reads through a cursor give what reads by index give, in any order: rows
// in order across blocks and index arrays, from a middle row, backwards, in
// jumps, the same row twice, records among the lines, rows added to the last
// block after the cursor passed it, and a list cleared and filled again.
TEST(LogDataList, ReadsThroughACursorAsByIndex) {
  TLogDataList list;
  const auto fill = [&list](int rows, int seed) {
    for (int i = 0; i < rows; ++i) {
      if (i % 997 == 5) {
        list.Add(Numbered(i));
        continue;
      }
      std::string line = "GS\t" + std::to_string(i) + "\tz\t4\t\xB1\xC8\t1\t2\tname\t";
      line += i % 30'011 == 30'010 ? std::string(1'500'000, 'x') : "item" + std::to_string(i % 7);
      line += "\t9\t0\t0\t2024-03-01 00:00:0" + std::to_string((i + seed) / 9 % 10);
      if (i % 13 == 0) line += "\textra";
      list.AddLine(line);
    }
  };
  const auto expectOrder = [&list](const std::vector<std::size_t>& order) {
    TLineCursor cursor;
    std::size_t last = static_cast<std::size_t>(-1);
    for (const std::size_t i : order) {
      SCOPED_TRACE(testing::Message() << "row " << i << " after " << last);
      TStoredLine byIndex;
      TStoredLine byCursor;
      const bool line = list.StoredLine(i, byIndex);
      ASSERT_EQ(list.StoredLine(i, byCursor, cursor), line);
      if (line) {
        ASSERT_EQ(byCursor.head, byIndex.head);
        ASSERT_EQ(byCursor.tail, byIndex.tail);
        ASSERT_EQ(byCursor.follows, i != 0 && last == i - 1);
      }
      last = i;
    }
  };
  fill(70'000, 0);
  const auto run = [](std::size_t first, std::size_t end, std::size_t step) {
    std::vector<std::size_t> rows;
    for (std::size_t i = first; i < end; i += step) rows.push_back(i);
    return rows;
  };
  std::vector<std::size_t> backwards = run(0, list.Count(), 1);
  std::reverse(backwards.begin(), backwards.end());
  std::vector<std::size_t> twice;
  for (std::size_t i = 4090; i < 4200; ++i) twice.insert(twice.end(), {i, i});
  for (const std::vector<std::size_t>& order :
       {run(0, list.Count(), 1), run(33'333, list.Count(), 1), backwards,
        run(0, list.Count(), 4097), run(1, list.Count(), 63), twice}) {
    expectOrder(order);
  }
  // Rows added after the cursor read the last one.
  TLineCursor cursor;
  const std::size_t before = list.Count();
  TStoredLine stored;
  for (std::size_t i = 0; i < before; ++i) list.StoredLine(i, stored, cursor);
  fill(3'000, 5);
  for (std::size_t i = before; i < list.Count(); ++i) {
    TStoredLine byIndex;
    const bool line = list.StoredLine(i, byIndex);
    ASSERT_EQ(list.StoredLine(i, stored, cursor), line) << "row " << i;
    if (!line) continue;
    ASSERT_EQ(stored.head, byIndex.head) << "row " << i;
    ASSERT_EQ(stored.tail, byIndex.tail) << "row " << i;
  }
  list.Clear();
  fill(5'000, 3);
  expectOrder(run(0, list.Count(), 1));
  TStoredLine again;
  ASSERT_TRUE(list.StoredLine(1, again, cursor));
  EXPECT_FALSE(again.follows);  // the cursor's last read was of the list before
}

}  // namespace
