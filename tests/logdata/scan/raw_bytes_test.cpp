// The byte-level pieces of the run's line walk against the decoded path they
// stand in for: line splitting, fields 3 and 9, byte needles, searches, and
// the code page 936 properties they rest on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"
#include "logdata/reference_reading.h"
#include "logdata/scan/batch_lines.h"
#include "logdata/scan/block_masks.h"
#include "logdata/scan/byte_scan.h"
#include "logdata/scan/byte_search.h"
#include "logdata/scan/field_hits.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/scan/item_id_bytes.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/needle_bytes.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"
#include "platform/code_page.h"
#include "vector_paths.h"

using namespace std::literals;

namespace {

// Random bytes over a small alphabet, breaks rare enough for whole 64-byte
// blocks without one and common enough for CR LF, LF CR and empty lines.
std::string RandomBreakData(std::mt19937& rng, std::size_t size, int breakPerMille) {
  static constexpr char kBytes[] = {'a', '\t', ' ', '\xB0', '\xA1', '\0'};
  std::string data;
  for (std::size_t i = 0; i < size; ++i) {
    const int r = static_cast<int>(rng() % 1000);
    if (r < breakPerMille) {
      static constexpr const char* kBreaks[] = {"\r\n", "\n", "\r", "\r\n", "\n\r", "\r\r"};
      // Two-break sequences (an empty line) only now and then.
      const std::size_t pick = rng() % 40 == 0 ? 4 + rng() % 2 : rng() % 4;
      data += kBreaks[pick];
    } else {
      data += kBytes[rng() % std::size(kBytes)];
    }
  }
  return data;
}

TEST(RawLines, SplitsLikeTheReaderRules) {
  const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},
      {"A\rB", {"A", "B"}},
      {"A\n\rB", {"A"}},
      {"A\r\n\r\nB", {"A"}},
      {"A\r\rB", {"A"}},
      {"\rA", {}},
      {"\nA", {}},
      {"A\nBC\r", {"A", "BC"}},
      {"\r", {}},
      {"", {}},
      {"A\0B\nC"sv, {"A\0B"sv, "C"}},
  };
  for (const auto& [bytes, lines] : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
    TRawLines raw(bytes.data(), bytes.size());
    std::vector<std::string_view> got;
    std::string_view line;
    while (raw.Next(line)) got.push_back(line);
    EXPECT_EQ(got, lines);
    EXPECT_TRUE(raw.AtEnd());
  }
}

// The scans run on AVX2 where the processor has it; each test of them runs
// with and without.
using ByteScanTest = TVectorPathsTest;

INSTANTIATE_TEST_SUITE_P(VectorPaths, ByteScanTest, ::testing::Bool());

// Skip over random data, with random limits, must pass over exactly the lines
// that Next would deliver, stopping where the rules say.
TEST_P(ByteScanTest, SkipAgreesWithNext) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    const int breakPerMille = round % 4 == 0 ? 2 : round % 4 == 1 ? 15 : round % 4 == 2 ? 60 : 300;
    const std::string data = RandomBreakData(rng, 1 + rng() % 3000, breakPerMille);
    const std::vector<std::string_view> expected = PlainLines(data);
    SCOPED_TRACE(round);
    TRawLines raw(data.data(), data.size());
    std::size_t index = 0;
    std::string_view line;
    while (!raw.AtEnd()) {
      ASSERT_LT(index, expected.size());
      ASSERT_EQ(raw.Position(), expected[index].data());
      if (rng() % 3 == 0) {
        ASSERT_TRUE(raw.Next(line));
        EXPECT_EQ(line, expected[index]);
        ++index;
        continue;
      }
      const std::size_t maxLines = 1 + rng() % 600;
      const char* before =
          rng() % 4 == 0
              ? raw.End()
              : raw.Position() + rng() % (data.data() + data.size() - raw.Position() + 1);
      std::size_t want = 0;
      while (want < maxLines && index + want < expected.size()) {
        const std::string_view next = expected[index + want];
        if (next.data() + next.size() > before) break;
        ++want;
      }
      ASSERT_EQ(raw.Skip(maxLines, before), want);
      index += want;
    }
    EXPECT_EQ(index, expected.size());
  }
}

TEST(CodePageBytes, SplittingTheBytesSplitsTheText) {
  // A lead byte before a byte below 0x40 gives one unit for the lead byte and
  // the byte itself; so TAB, NUL, CR, LF, blanks and digits are never taken
  // into a character.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    const std::u16string alone = platform::FromAnsi(std::string(1, static_cast<char>(lead)));
    ASSERT_EQ(alone.size(), 1u);
    for (int next = 0; next < 0x40; ++next) {
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(next), 'A'};
      std::u16string expected = alone;
      expected += static_cast<char16_t>(next);
      expected += u'A';
      ASSERT_EQ(platform::FromAnsi(bytes), expected) << lead << " " << next;
    }
  }
  // No byte or byte pair holding a byte of 0x80 or more decodes to a unit
  // below 0x80, other than an ASCII byte standing for itself.
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      if (first < 0x80 && second < 0x80) continue;
      const std::u16string text = platform::FromAnsi(bytes);
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80) continue;
        const bool firstItself = i == 0 && first < 0x80 && text[i] == first;
        const bool secondItself =
            i == text.size() - 1 && second >= 0 && second < 0x80 && text[i] == second;
        ASSERT_TRUE(firstItself || secondItself) << first << " " << second;
      }
    }
  }
}

TEST(RawFields, TrimAndIntegersAgreeWithTheDecodedText) {
  // clang-format off
  const std::string_view fields[] = {
      "0", "12", "0012", " 12", "12 ", "+7", "-0", "-5", "2147483647", "2147483648",
      "-2147483648", "-2147483649", "4294967296", "$6F", "0x0B", "x1F", "0X0a", "$FFFFFFFF",
      "$100000000", "$", "0x", "--1", "", " ", "abc", "1\0" "2"sv, "\0" "5"sv, "12\x81",
      "\x81" "12", "\xA3\xB1\xA3\xB2", "\x80", "99999999999", "00000000002147483647",
      "                                      3", "1234567890", "9876543210",
  };
  // clang-format on
  for (const std::string_view field : fields) {
    SCOPED_TRACE(::testing::PrintToString(std::string(field)));
    const std::u16string text = platform::FromAnsi(field);
    const std::u16string_view cut = std::u16string_view(text).substr(0, text.find(u'\0'));
    EXPECT_EQ(BytesToIntDef(field, -1), StrToIntDef(cut, -1));
    EXPECT_EQ(BytesToIntDef(field, 0), StrToIntDef(cut, 0));
    EXPECT_EQ(platform::FromAnsi(TrimBytes(field)), TrimView(text));
  }
}

// The shared block masks give, from every start they cover, the TABs, breaks
// and chosen bytes (none unless chosen) of the 128 bytes that follow, and
// nothing before or beyond them.
TEST_P(ByteScanTest, BlockMasksWindowsMatchTheBytes) {
  std::mt19937 rng(21);
  for (const std::size_t size :
       {std::size_t{191}, std::size_t{192}, std::size_t{1000}, std::size_t{70 * 64 + 5}}) {
    const std::string data = RandomBreakData(rng, size, 40) + std::string(256, 'a');
    const char* const end = data.data() + size;
    const bool chooseHits = size % 2 == 0;
    TBlockMasks masks;
    if (chooseHits) masks.ChooseHitBytes('a', '\xB0');
    masks.Load(data.data() + 3, end);
    std::size_t covered = 0;
    for (const char* p = data.data(); p < end; ++p) {
      if (!masks.Covers(p)) continue;
      ++covered;
      ASSERT_LE(p + 128, end);
      const TBlockMasks::TWindow window = masks.Window(p);
      for (std::size_t i = 0; i < 128; ++i) {
        const bool tab = (window.tabs[i / 64] >> (i % 64)) & 1;
        const bool brk = (window.breaks[i / 64] >> (i % 64)) & 1;
        ASSERT_EQ(tab, p[i] == '\t') << (p - data.data()) << " " << i;
        ASSERT_EQ(brk, p[i] == '\r' || p[i] == '\n') << (p - data.data()) << " " << i;
        const bool hit = (window.hits[i / 64] >> (i % 64)) & 1;
        ASSERT_EQ(hit, chooseHits && (p[i] == 'a' || p[i] == '\xB0'))
            << (p - data.data()) << " " << i;
      }
    }
    const std::size_t blocks = std::min<std::size_t>((size - 3) / 64, TBlockMasks::kBlocks);
    EXPECT_EQ(covered, blocks >= 3 ? (blocks - 2) * 64 : 0) << size;
  }
}

// The hits in chosen fields, against the TABs counted before each hit: lines
// of up to 128 bytes with 0 to 40 TABs (counts of 16 and more among them),
// TABs in runs and at the word's edges, one or two fields of any number.
TEST(FieldHits, HitsInTheChosenFieldsAsCountedFromTheTabs) {
  if (!FieldHitsAvailable()) GTEST_SKIP() << "no AVX2 or PCLMULQDQ";
  std::mt19937 rng(41);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = rng() % 129;
    const int tabPerCent = round % 4 == 0 ? 40 : round % 4 == 1 ? 15 : 8;
    std::uint64_t tabs[2] = {};
    std::uint64_t hits[2] = {};
    for (std::size_t i = 0; i < size; ++i) {
      const bool tab = static_cast<int>(rng() % 100) < tabPerCent;
      // Not (tab ? tabs : hits)[i / 64] |= ...: GCC 12's shift check under
      // UBSan gets that compound assignment wrong.
      std::uint64_t* words = tab ? tabs : hits;
      words[i / 64] |= std::uint64_t{tab || rng() % 3 == 0} << (i % 64);
    }
    std::uint32_t fields = 1u << (rng() % 16);
    if (rng() % 2 == 0) fields |= 1u << (rng() % 16);
    std::uint64_t expected[2] = {};
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << (i % 64);
      if (tabs[i / 64] & bit) {
        ++count;
      } else if ((hits[i / 64] & bit) && (fields >> (count % 16) & 1)) {
        expected[i / 64] |= bit;
      }
    }
    std::uint64_t got[2];
    FieldHits(tabs, hits, fields, got);
    ASSERT_EQ(got[0], expected[0]) << round;
    ASSERT_EQ(got[1], expected[1]) << round;
  }
}

// A batch's lines are the lines TRawLines gives, each one that ends before
// the last block, whatever the mix of breaks and where they fall; past an
// empty line (where the data ends) the next line starts at a break byte.
TEST_P(ByteScanTest, BatchLinesAreTheRawLines) {
  std::mt19937 rng(31);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const int breakPerMille = std::array{4, 30, 300}[round % 3];
    // The first byte is no break, as at the start of every line.
    std::string data = "x";
    data += RandomBreakData(rng, rng() % (70 * 64), breakPerMille);
    TBlockMasks masks;
    masks.Load(data.data(), data.data() + data.size());
    TBatchLines batch;
    batch.Find(masks);
    const std::size_t lastBlock = masks.Count() == 0 ? 0 : 64 * (masks.Count() - 1);
    TRawLines raw(data.data(), data.size());
    std::size_t ending = 0;  // lines that end before the last block
    std::string_view line;
    for (std::size_t k = 0; raw.Next(line); ++k) {
      const auto start = static_cast<std::size_t>(line.data() - data.data());
      const std::size_t end = start + line.size();
      if (end >= lastBlock) break;
      ++ending;
      ASSERT_LT(k, batch.Count());
      ASSERT_EQ(batch.Start(data.data(), k), start) << k;
      ASSERT_EQ(batch.End(k), end) << k;
    }
    if (raw.EndedAtEmptyLine() && ending < batch.Count()) {
      const char first = data[batch.Start(data.data(), ending)];
      EXPECT_TRUE(first == '\r' || first == '\n');
    } else {
      EXPECT_EQ(batch.Count(), ending);
    }
  }
}

// Fields of lines up to 128 bytes taken from their two TAB masks, some at
// once and the rest when asked for, or all at once up to a last one, equal
// the fields found by searching; the odd-field bits follow the TAB count.
TEST(LineFields, FromTwoMasksAsFromTheBytes) {
  std::mt19937 rng(23);
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const std::size_t size = rng() % 128;
    for (std::size_t i = 0; i < size; ++i) line += rng() % 5 == 0 ? '\t' : 'b';
    std::uint64_t tabs[2] = {0, 0};
    for (std::size_t i = 0; i < size; ++i) {
      if (line[i] == '\t') tabs[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    const int eager = static_cast<int>(rng() % (TLineFields::kMaxField + 1));
    TLineFields searched(line);
    TLineFields masked(line, tabs[0], tabs[1], eager);
    const TMaskedFields allAtOnce(line, tabs[0], tabs[1], eager);
    for (int k = 0; k <= TLineFields::kMaxField; ++k) {
      const std::string_view a = searched.Field(k);
      const std::string_view b = masked.Field(k);
      ASSERT_EQ(a.data(), b.data()) << round << " eager " << eager << " field " << k;
      ASSERT_EQ(a.size(), b.size()) << round << " eager " << eager << " field " << k;
      if (k > eager) continue;
      const std::string_view c = allAtOnce.Field(k);
      ASSERT_EQ(a.data(), c.data()) << round << " last " << eager << " field " << k;
      ASSERT_EQ(a.size(), c.size()) << round << " last " << eager << " field " << k;
    }
    for (int from = 1; from <= eager; ++from) {
      for (int to = from; to <= eager; ++to) {
        bool none = true;
        for (int k = from; k < to; ++k) none &= !searched.Field(k).empty();
        ASSERT_EQ(allAtOnce.NoneEmpty(from, to), none) << round << " " << from << "-" << to;
        ASSERT_EQ(masked.NoneEmpty(from, to), none) << round << " " << from << "-" << to;
      }
    }
    std::uint64_t odd[2];
    OddFieldBytes(tabs, odd);
    int tabsSoFar = 0;
    for (std::size_t i = 0; i < size; ++i) {
      tabsSoFar += line[i] == '\t';
      ASSERT_EQ((odd[i / 64] >> (i % 64)) & 1, static_cast<std::uint64_t>(tabsSoFar % 2))
          << round << " byte " << i;
    }
  }
}

// Random lines of short fields: field 3 and field 9 read from the bytes equal
// what the parser makes of the decoded, trimmed line.
TEST(RawFields, ActionCodeAndItemIdAgreeWithTheParser) {
  // clang-format off
  static constexpr std::string_view kPieces[] = {
      "", "", "5", "12", " 7", "-3", "$1F", "0x10", "abc", "\x81", "\xB0\xA1", "\x80", "\0"sv,
      "1\0" "2"sv, "+0", "2147483648", " ", "x", "99", "\xFF", "\x81" "5", "5\x81",
      "12345678", "98765432", "00000007", "/", ":", "\xFA", "\xFF\xFF\xFF\xFF", "9\xFA",
  };
  // clang-format on
  std::mt19937 rng(11);
  g_boStopQuery = false;
  TLogData rec;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const int lead = static_cast<int>(rng() % 3);
    for (int i = 0; i < lead; ++i) line += rng() % 2 ? "\t" : " ";
    const int fields = static_cast<int>(rng() % 14);
    for (int f = 0; f < fields; ++f) {
      if (f) line += '\t';
      const int pieces = static_cast<int>(rng() % 3);
      for (int p = 0; p < pieces; ++p) line += kPieces[rng() % std::size(kPieces)];
    }
    if (rng() % 4 == 0) line += rng() % 2 ? "\t" : " ";
    SCOPED_TRACE(::testing::PrintToString(line));
    const std::u16string decoded = platform::FromAnsi(line);
    ParseLogLine(TrimView(decoded), rec);
    const std::string_view bytes = TrimBytes(line);
    ASSERT_EQ(RawActionCode(bytes), rec.nAct);
    ASSERT_EQ(RawItemId(bytes), rec.nCount);
    // The same from the fields of the TAB masks, numbers read eight bytes at once.
    if (bytes.size() >= 128) continue;
    std::uint64_t tabs[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\t') tabs[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    const TMaskedFields masked(bytes, tabs[0], tabs[1], 9);
    ASSERT_EQ(RawActionCode(masked), rec.nAct);
    ASSERT_EQ(RawItemId(masked), rec.nCount);
  }
}

TEST(NeedleBytes, ExactUnitsOnly) {
  // Case-free characters with one byte form qualify, and capitals whose only
  // source with a byte form is their small letter; letters whose case
  // partners both have byte forms and replacement output do not.
  EXPECT_TRUE(HasExactBytes(u'屠'));
  EXPECT_TRUE(HasExactBytes(u'7'));
  EXPECT_TRUE(HasExactBytes(u'É'));  // no byte form; é has
  EXPECT_TRUE(HasExactBytes(u'Ü'));
  EXPECT_FALSE(HasExactBytes(u'é'));  // upper-cases to É
  EXPECT_FALSE(HasExactBytes(u'A'));
  EXPECT_FALSE(HasExactBytes(u'a'));
  EXPECT_FALSE(HasExactBytes(u'Ａ'));  // full-width A, upper case of ａ
  EXPECT_FALSE(HasExactBytes(u'Σ'));   // upper case of σ
  EXPECT_FALSE(HasExactBytes(u'\uFFFD'));
  EXPECT_FALSE(HasExactBytes(u'\t'));
  EXPECT_EQ(NeedleBytes(u"屠龙"), platform::ToAnsi(u"屠龙"));
  EXPECT_EQ(NeedleBytes(u"É"), platform::ToAnsi(u"é"));
  EXPECT_EQ(NeedleBytes(u"ÜBER屠"), platform::ToAnsi(u"ü"));
  // The longest run: "12" stands apart from "屠龙刀" by a letter.
  EXPECT_EQ(NeedleBytes(u"12X屠龙刀"), platform::ToAnsi(u"屠龙刀"));
  EXPECT_EQ(NeedleBytes(u"ABC"), "");
}

// Every unit the table calls exact upper-cases to itself, and of all units
// that upper-case to it exactly one byte form decodes to one of them: the
// needle's bytes.
TEST(NeedleBytes, ExactUnitsHaveOneSource) {
  const char16_t* upper = platform::UpperTable();
  std::vector<int> upperForms(0x10000);
  std::vector<std::string> form(0x10000);
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      const std::u16string text = platform::FromAnsi(bytes);
      if (text.size() != 1) continue;
      ++upperForms[upper[text[0]]];
      form[upper[text[0]]] = bytes;
    }
  }
  int exact = 0;
  for (int c = 0; c < 0x10000; ++c) {
    if (!HasExactBytes(static_cast<char16_t>(c))) continue;
    ++exact;
    ASSERT_EQ(upperForms[c], 1) << c;
    ASSERT_EQ(upper[c], c) << c;
    ASSERT_EQ(NeedleBytes(std::u16string(1, static_cast<char16_t>(c))), form[c]) << c;
  }
  EXPECT_GT(exact, 20000);  // the common Chinese characters at least
}

TEST(NeedleBytes, FoldedLettersOfLatinNames) {
  EXPECT_TRUE(HasFoldableBytes(u'K'));
  EXPECT_TRUE(HasFoldableBytes(u'Z'));
  // Also the upper cases of U+017F and U+0131, which have no byte form.
  EXPECT_TRUE(HasFoldableBytes(u'S'));
  EXPECT_TRUE(HasFoldableBytes(u'I'));
  EXPECT_FALSE(HasFoldableBytes(u'k'));  // an upper-cased text holds capitals only
  EXPECT_FALSE(HasFoldableBytes(u'É'));
  EXPECT_FALSE(HasFoldableBytes(u'Ａ'));

  const TFoldedNeedle name = FoldedNeedleBytes(u"THORTOR56");
  EXPECT_EQ(name.bytes, "thortor56");
  EXPECT_EQ(name.foldMask, std::string(7, '\x20') + std::string(2, '\0'));
  // Chinese and letters together; "Σ" breaks the run.
  const TFoldedNeedle mixed = FoldedNeedleBytes(u"ΣX屠龙K");
  EXPECT_EQ(mixed.bytes, "x\xCD\xC0\xC1\xFAk"s);  // 屠龙 between x and k
  EXPECT_EQ(mixed.foldMask, "\x20\0\0\0\0\x20"s);
  const TFoldedNeedle latin = FoldedNeedleBytes(u"SÉ");
  EXPECT_EQ(latin.bytes, "s\xA8\xA6"s);
  EXPECT_EQ(latin.foldMask, "\x20\0\0"s);
  EXPECT_EQ(FoldedNeedleBytes(u"ΣΣ").bytes, "");
}

// Whether the decoded, upper-cased bytes at `at` hold `upperText`: what the
// folded needle stands in for.
bool DecodedUpperHolds(std::string_view data, std::u16string_view upperText) {
  std::u16string text = platform::FromAnsi(data);
  platform::UpperInPlace(text);
  return text.find(upperText) != std::u16string::npos;
}

TEST(FoldedByteSearch, FindsEveryCaseVariantAndNothingElse) {
  std::mt19937 rng(11);
  const std::u16string upperTexts[] = {u"KADAN", u"XE屠N", u"TOR56"};
  const std::string pieces[] = {"k", "K", "a", "A", "d",        "D",  "n",    "N",
                                "x", "X", "e", "E", "t",        "T",  "o",    "O",
                                "r", "R", "5", "6", "\xCD\xC0", "\t", "\x8B", "\xEB"};
  for (int round = 0; round < 6000; ++round) {
    const std::u16string& upperText = upperTexts[round % std::size(upperTexts)];
    std::string data;
    const std::size_t size = rng() % 60;
    for (std::size_t i = 0; i < size; ++i) {
      data += pieces[rng() % std::size(pieces)];
      if (rng() % 30 == 0) {  // the needle itself, its letters in random case
        const TFoldedNeedle planted = FoldedNeedleBytes(upperText);
        for (std::size_t k = 0; k < planted.bytes.size(); ++k) {
          const bool capital = planted.foldMask[k] != 0 && rng() % 2 == 0;
          data += capital ? static_cast<char>(planted.bytes[k] - 0x20) : planted.bytes[k];
        }
      }
    }
    const TFoldedByteSearcher searcher(FoldedNeedleBytes(upperText));
    const char* end = data.data() + data.size();
    const char* hit = searcher.Find(data.data(), end);
    // No false negative: a decoded match implies a byte hit.
    if (DecodedUpperHolds(data, upperText)) {
      ASSERT_NE(hit, end) << ::testing::PrintToString(data);
    }
    // A hit is the first position whose bytes equal the needle up to case.
    const TFoldedNeedle needle = FoldedNeedleBytes(upperText);
    const char* want = end;
    for (std::size_t i = 0; i + needle.bytes.size() <= data.size(); ++i) {
      bool same = true;
      for (std::size_t k = 0; k < needle.bytes.size() && same; ++k) {
        same = static_cast<char>(data[i + k] | needle.foldMask[k]) == needle.bytes[k];
      }
      if (same) {
        want = data.data() + i;
        break;
      }
    }
    ASSERT_EQ(hit, want) << ::testing::PrintToString(data);
  }
}

TEST_P(ByteScanTest, FindsTheFirstWholeOccurrence) {
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    std::string data;
    const std::size_t size = rng() % 400;
    for (std::size_t i = 0; i < size; ++i) data += "ab\xB0\xA1"[rng() % 4];
    std::string needle;
    const std::size_t length = 1 + rng() % 6;
    for (std::size_t i = 0; i < length; ++i) needle += "ab\xB0\xA1"[rng() % 4];
    const std::size_t from = data.empty() ? 0 : rng() % (data.size() + 1);
    const std::size_t at = data.find(needle, from);
    const char* end = data.data() + data.size();
    const char* want = at == std::string::npos ? end : data.data() + at;
    ASSERT_EQ(TByteSearcher(needle).Find(data.data() + from, end), want)
        << ::testing::PrintToString(data) << " " << needle << " " << from;
  }
}

// The one-pass search and line count against a search and a count of the
// lines Next delivers: a hit is the first occurrence with exactly the lines
// before it passed; without one, the lines passed hold none and end before
// where it had to stop.
TEST_P(ByteScanTest, NeedleSearchCountsTheLinesBeforeIt) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const int breakPerMille = round % 3 == 0 ? 3 : round % 3 == 1 ? 20 : 80;
    const std::string data = RandomBreakData(rng, 1 + rng() % 1500, breakPerMille);
    std::string needle;
    const std::size_t length = 2 + rng() % 4;
    for (std::size_t i = 0; i < length; ++i) needle += "a\xB0\xA1"[rng() % 3];
    const std::size_t maxLines = round % 5 == 0 ? 1 + rng() % 4 : 600;
    const std::vector<std::string_view> lines = PlainLines(data);
    if (lines.empty()) continue;
    const std::size_t first = static_cast<std::size_t>(rng() % lines.size());
    const char* const from = lines[first].data();
    const char* const end = data.data() + data.size();
    SCOPED_TRACE(::testing::PrintToString(data) + " " + needle);

    const bytescan::TBytesAhead ahead =
        bytescan::FindBytesCountingLines(from, end, needle, maxLines);
    const std::size_t at = data.find(needle, static_cast<std::size_t>(from - data.data()));
    const char* const occurrence = at == std::string::npos ? end : data.data() + at;
    ASSERT_LE(ahead.passed.lines, maxLines);
    ASSERT_LE(first + ahead.passed.lines, lines.size());
    if (ahead.passed.lines > 0) {
      const std::string_view last = lines[first + ahead.passed.lines - 1];
      ASSERT_EQ(ahead.passed.lastBreak, last.data() + last.size());
      ASSERT_LT(ahead.passed.lastBreak, occurrence);
    } else {
      ASSERT_EQ(ahead.passed.lastBreak, nullptr);
    }
    if (ahead.hit == nullptr) continue;
    ASSERT_EQ(ahead.hit, occurrence);
    ASSERT_LT(first + ahead.passed.lines, lines.size());
    const std::string_view hitLine = lines[first + ahead.passed.lines];
    ASSERT_GE(ahead.hit, hitLine.data());
    ASSERT_LT(ahead.hit, hitLine.data() + hitLine.size());
    if (ahead.hitLineBreak) {
      ASSERT_EQ(ahead.hitLineBreak, hitLine.data() + hitLine.size());
    }
  }
}

// Far from the data's end, with no empty line and room under the limit, the
// search finds its hit at every offset in the block.
TEST_P(ByteScanTest, NeedleSearchFindsTheHitAwayFromTheEnd) {
  const std::string line = std::string(40, 'x') + "\r\n";
  for (std::size_t offset = 0; offset < 4 * 39; ++offset) {
    std::string data;
    for (int k = 0; k < 5; ++k) data += line;
    const std::size_t at = offset / 39 * line.size() + offset % 39;
    data[at] = '\xB0';
    data[at + 1] = '\xA1';
    for (int k = 0; k < 8; ++k) data += line;
    const bytescan::TBytesAhead ahead =
        bytescan::FindBytesCountingLines(data.data(), data.data() + data.size(), "\xB0\xA1", 600);
    SCOPED_TRACE(offset);
    ASSERT_NE(ahead.hit, nullptr);
    EXPECT_EQ(ahead.hit - data.data(), static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(ahead.passed.lines, offset / 39);
  }
}

// Where a one-digit ID's field may lie, at every offset and length of random
// bytes of the kinds that matter: for a negative ID a sign after a TAB or
// blank, for a positive one its digit after a TAB, blank, "+" or "0" and
// before a byte at or below 0x20 or the end; for both a hexadecimal prefix
// after a TAB, blank, sign or "0".
TEST_P(ByteScanTest, OneDigitIdWhereAFieldMayHoldIt) {
  std::mt19937 rng(9);
  const std::string alphabet("\t +-0x$Xa15\r\n\x1F!\0\xB0", 17);
  const std::int32_t ids[] = {-1, -7, 1, 5, 9};
  for (int round = 0; round < 8000; ++round) {
    const std::int32_t id = ids[round % std::size(ids)];
    const char digit = static_cast<char>('0' + (id < 0 ? -id : id));
    std::string data;
    const std::size_t size = rng() % 300;
    // Mostly bytes that are never a hit, so that hits fall anywhere.
    for (std::size_t i = 0; i < size; ++i) {
      data += rng() % 6 == 0 ? alphabet[rng() % alphabet.size()] : "a\xB0"[rng() % 2];
    }
    const std::size_t from = rng() % (data.size() + 1);
    const char* end = data.data() + data.size();
    const char* want = end;
    const auto among = [](char c, std::string_view set) {
      return set.find(c) != std::string_view::npos;
    };
    for (std::size_t i = from + 1; i < data.size(); ++i) {
      const char c = data[i];
      const char before = data[i - 1];
      const bool fieldEnd = i + 1 == data.size() || static_cast<unsigned char>(data[i + 1]) <= 0x20;
      const bool field = id < 0 ? c == '-' && among(before, "\t ")
                                : c == digit && fieldEnd && among(before, "\t +0");
      const bool prefix = among(c, "$xX") && among(before, "\t +-0");
      if (field || prefix) {
        want = data.data() + i;
        break;
      }
    }
    ASSERT_EQ(TOneDigitIdSearcher(id).Find(data.data() + from, end), want)
        << ::testing::PrintToString(data) << " from " << from << " id " << id;
  }
}

TEST_P(ByteScanTest, ItemIdDigitsOrHexPrefixAfterTabBlankSignOrZero) {
  std::mt19937 rng(5);
  const std::int32_t ids[] = {12, -12, 1357924680, -2147483647 - 1};
  for (int round = 0; round < 4000; ++round) {
    const std::int32_t id = ids[round % std::size(ids)];
    const std::string digits = MagnitudeDigits(id);
    std::string data;
    const std::size_t size = rng() % 300;
    for (std::size_t i = 0; i < size; ++i) {
      if (rng() % 40 == 0) data += digits;
      data += "\t +-0x$Xa12\xB0"[rng() % 12];
    }
    const std::size_t from = rng() % (data.size() + 1);
    const char* end = data.data() + data.size();
    const char* want = end;
    for (std::size_t i = from; i < data.size(); ++i) {
      const char c = data[i];
      const bool prefix = i > from && (c == '$' || c == 'x' || c == 'X') &&
                          std::string_view("\t +-0").find(data[i - 1]) != std::string_view::npos;
      if (prefix || data.compare(i, digits.size(), digits) == 0) {
        want = data.data() + i;
        break;
      }
    }
    ASSERT_EQ(TItemIdSearcher(id).Find(data.data() + from, end), want)
        << ::testing::PrintToString(data) << " from " << from << " id " << id;
  }
  EXPECT_EQ(MagnitudeDigits(123), "123");
  EXPECT_EQ(MagnitudeDigits(-123), "123");
  EXPECT_EQ(MagnitudeDigits(-2147483647 - 1), "2147483648");
}

}  // namespace
