// The UTF-8 row line built straight from a record against the UTF-16 row line
// converted by the platform, on generated records.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "platform/native_path.h"
#include "query/row_text.h"

namespace {

void AppendRowLineUtf8(const TLogDataView& rec, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + RowLineUtf8Bound(rec));
  char* const end = WriteRowLineUtf8(rec, out.data() + start);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// Texts with what the conversion and the trim must get right: ASCII runs
// longer than a block, two- three- and four-byte characters, unpaired
// surrogates at either end, and units at or below U+0020 anywhere.
std::u16string RandomText(std::mt19937& rng) {
  static const std::u16string_view kPieces[] = {u"",
                                                u"a",
                                                u"Kailu",
                                                u"2024-03-01 00:00:00",
                                                u"0123456789abcdefghij",
                                                u"祖玛寺庙",
                                                u"吕",
                                                u"é",
                                                u"\u07FF",
                                                u"\u0800",
                                                u"\uFFFF",
                                                u"\xD83D\xDE00",
                                                u"\xD800",
                                                u"\xDC00",
                                                u"\xDBFF",
                                                u" ",
                                                u"\t",
                                                u"\x01",
                                                u"\x1F",
                                                u"\x20",
                                                u"\x7F",
                                                u"\x80",
                                                u"\0"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::u16string text;
  const int pieces = static_cast<int>(rng() % 4);
  for (int i = 0; i < pieces; ++i) text += kPieces[pick(rng)];
  return text;
}

std::int32_t RandomNumber(std::mt19937& rng) {
  static const std::int32_t kNumbers[] = {
      0, 1, -1, 9, 10, 99, 100, 12345, -7, 999999999, 1000000000, 2147483647, -2147483647 - 1};
  if (rng() % 3 == 0) return static_cast<std::int32_t>(rng());
  return kNumbers[rng() % std::size(kNumbers)];
}

TEST(RowLineUtf8, SameBytesAsTheConvertedRowLine) {
  std::mt19937 rng(7);
  for (int i = 0; i < 100000; ++i) {
    TLogData rec;
    // Known codes, codes without an entry (17, 115, 300), negative codes.
    static const std::int32_t kActs[] = {0, 5, 17, 35, 110, 111, 114, 115, 116, 300, -1, -5};
    rec.nAct = rng() % 2 ? kActs[rng() % std::size(kActs)] : static_cast<std::int32_t>(rng());
    rec.sMapName = RandomText(rng);
    rec.nX = RandomNumber(rng);
    rec.nY = RandomNumber(rng);
    rec.sObjectName = RandomText(rng);
    rec.sItemName = RandomText(rng);
    rec.s11 = RandomText(rng);
    rec.nCount = RandomNumber(rng);
    rec.sActObjectName = RandomText(rng);
    rec.sDate = RandomText(rng);
    const TLogDataView view = ViewOf(rec);
    const std::string expected = platform::ToUtf8(RowLine(view));

    // Written into a buffer of exactly the bound: the sanitizer build sees
    // any byte written beyond it.
    const std::size_t bound = RowLineUtf8Bound(view);
    auto buffer = std::make_unique<char[]>(bound);
    char* const end = WriteRowLineUtf8(view, buffer.get());
    const std::string written(buffer.get(), static_cast<std::size_t>(end - buffer.get()));
    ASSERT_EQ(written, expected) << "record " << i;

    std::string appended = "kept";
    AppendRowLineUtf8(view, appended);
    ASSERT_EQ(appended, "kept" + expected);
  }
}

TEST(RowLineUtf8, LongTextsAndTrimmedEnds) {
  TLogData rec;
  rec.nAct = 112;
  rec.sMapName = std::u16string(1000, u'图') + u"\xD83D";
  rec.s11 = u"\xDE00x";
  rec.sItemName = std::u16string(333, u'a');
  rec.sDate = u" \x01 ";  // a blank last field is trimmed away with the TABs before it
  const TLogDataView view = ViewOf(rec);
  std::string out;
  AppendRowLineUtf8(view, out);
  EXPECT_EQ(out, platform::ToUtf8(RowLine(view)));
  EXPECT_EQ(out.substr(out.size() - 3), "x 0");
}

}  // namespace
