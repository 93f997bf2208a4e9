#include "query/log_data_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
