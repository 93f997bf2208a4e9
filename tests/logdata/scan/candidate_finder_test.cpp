// The candidate finder on small buffers of lines: which lines it leaves for
// the full parse, and that no line it rules out would have been accepted.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/actions.h"
#include "logdata/conditions.h"
#include "logdata/log_record.h"
#include "logdata/logdata_test_support.h"
#include "logdata/scan/candidate_finder.h"
#include "logdata/scan/field_hits.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/line_filter.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/text_utils.h"
#include "loggen/line_maker.h"
#include "platform/case_map.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "vector_paths.h"

using namespace std::literals;

namespace {

// One line: fields 0-2, the action code, the map, X, Y, the character, the
// item, the item ID, the flag, the other party and the date (code page 936).
std::string Line(std::string_view act, std::u16string_view map, std::u16string_view character,
                 std::u16string_view item, std::string_view id, std::u16string_view other) {
  std::string line = "S1\t7\tZ\t" + std::string(act) + "\t" + platform::ToAnsi(map) + "\t10\t20\t" +
                     platform::ToAnsi(character) + "\t" + platform::ToAnsi(item) + "\t" +
                     std::string(id) + "\t0\t" + platform::ToAnsi(other) +
                     "\t2024-03-01 10:00:00\r\n";
  return line;
}

// Records the indices of the lines taken, by where each starts.
class TTakenLines final : public IAcceptedLineTaker {
 public:
  explicit TTakenLines(const std::string& data) {
    TRawLines lines(data.data(), data.size());
    std::string_view raw;
    for (std::size_t index = 0; lines.Next(raw); ++index) indexOf_[raw.data()] = index;
  }
  void TakeAccepted(std::string_view rawLine) override {
    taken.push_back(indexOf_.at(rawLine.data()));
  }
  std::vector<std::size_t> taken;

 private:
  std::map<const char*, std::size_t> indexOf_;
};

// Indices of the lines of `data` that the finder leaves as candidates, and
// of those it accepts on their bytes; with `taker`, the lines it takes
// during its walk are among both. The finder passes over at most `maxLines`
// at a time.
void WalkCandidates(const std::string& data, const TCandidateFinder& prototype,
                    std::size_t maxLines, TTakenLines* taker, std::vector<std::size_t>& found,
                    std::vector<std::size_t>& decided) {
  TCandidateFinder finder = prototype;
  TRawLines lines(data.data(), data.size());
  finder.Reset(lines);
  std::u16string decoded;
  std::string_view raw;
  const auto takenUpTo = [&](std::size_t next) {
    if (taker == nullptr) return;
    for (const std::size_t index : taker->taken) {
      found.push_back(index);
      decided.push_back(index);
    }
    taker->taken.clear();
    ASSERT_TRUE(found.empty() || found.back() < next);
  };
  for (std::size_t index = 0; !lines.AtEnd();) {
    if (const std::size_t skipped = finder.SkipToCandidate(lines, maxLines, taker)) {
      index += skipped;
      takenUpTo(index);
      continue;
    }
    lines.Next(raw);
    const TLineVerdict verdict = finder.BytesVerdict(raw);
    if (verdict == TLineVerdict::Accept) decided.push_back(index);
    const bool candidate = verdict == TLineVerdict::Accept ||
                           (verdict == TLineVerdict::Unsure &&
                            finder.TextMayMatch(TrimView(decoded = platform::FromAnsi(raw))));
    if (candidate) found.push_back(index);
    ++index;
  }
}

// The candidates of WalkCandidates, found with and without a taker alike;
// those accepted on their bytes go to `decided` as well.
std::vector<std::size_t> Candidates(const std::string& data, const TCandidateFinder& prototype,
                                    std::vector<std::size_t>* decided = nullptr,
                                    std::size_t maxLines = 3) {
  std::vector<std::size_t> found;
  std::vector<std::size_t> accepted;
  WalkCandidates(data, prototype, maxLines, nullptr, found, accepted);
  TTakenLines taker(data);
  std::vector<std::size_t> foundTaking;
  std::vector<std::size_t> acceptedTaking;
  WalkCandidates(data, prototype, maxLines, &taker, foundTaking, acceptedTaking);
  EXPECT_EQ(foundTaking, found);
  EXPECT_EQ(acceptedTaking, accepted);
  if (decided) *decided = accepted;
  return found;
}

struct TAcceptedCounts {
  int accepted = 0;  // by the parse
  int decided = 0;   // by the finder on the bytes
};

// The lines of `data` that the parse accepts and those the finder accepts on
// their bytes; a failure at the first line that the finder rules out but the
// parse accepts, or that the finder accepts but the parse rejects.
TAcceptedCounts AcceptedLines(const std::string& data, const TSearchCondition& cond1,
                              const TSearchCondition& cond2, std::size_t maxLines = 3) {
  std::vector<std::size_t> decided;
  const std::vector<std::size_t> candidates =
      Candidates(data, TCandidateFinder(cond1, cond2), &decided, maxLines);
  TRawLines lines(data.data(), data.size());
  std::string_view raw;
  std::u16string decoded;
  TLogData rec;
  TAcceptedCounts counts;
  counts.decided = static_cast<int>(decided.size());
  std::size_t next = 0;
  std::size_t nextDecided = 0;
  for (std::size_t index = 0; lines.Next(raw); ++index) {
    const bool candidate = next < candidates.size() && candidates[next] == index;
    if (candidate) ++next;
    const bool acceptedOnBytes = nextDecided < decided.size() && decided[nextDecided] == index;
    if (acceptedOnBytes) ++nextDecided;
    ParseLogLine(TrimView(decoded = platform::FromAnsi(raw)), rec);
    const bool accepted = AcceptLogData(rec, cond1, cond2);
    counts.accepted += accepted;
    if ((accepted && !candidate) || (acceptedOnBytes && !accepted)) {
      ADD_FAILURE() << "line " << index << ": " << ::testing::PrintToString(raw) << " kinds "
                    << cond1.kind << "/" << cond2.kind << " texts " << platform::ToUtf8(cond1.text)
                    << " / " << platform::ToUtf8(cond2.text)
                    << (accepted ? " ruled out" : " accepted on its bytes");
      break;
    }
  }
  return counts;
}

// `data` cut where a walk must stop cleanly: whole, without its last byte,
// at `parts` - 1 points along it (each a few bytes off, up to `jitter`), and
// with each of `inserted` put after the first CR LF past its middle.
std::vector<std::string> CutVariants(const std::string& data, std::size_t parts, std::size_t jitter,
                                     std::initializer_list<std::string_view> inserted = {}) {
  std::vector<std::string> variants = {data, data.substr(0, data.size() - 1)};
  for (std::size_t i = 1; i < parts; ++i) {
    variants.push_back(data.substr(0, data.size() * i / parts + i % jitter));
  }
  if (inserted.size() > 0) {
    const std::size_t half = data.find("\r\n", data.size() / 2) + 2;
    for (const std::string_view bytes : inserted) {
      variants.push_back(data.substr(0, half) + std::string(bytes) + data.substr(half));
    }
  }
  return variants;
}

// AcceptedLines on each variant, a few lines at a time and many;
// `check(v, counts)` for each until a failure.
template <typename Check>
void ForEachVariant(const std::vector<std::string>& variants, const TSearchCondition& cond1,
                    const TSearchCondition& cond2, Check check) {
  for (std::size_t v = 0; v < variants.size(); ++v) {
    for (const std::size_t maxLines : {std::size_t{3}, std::size_t{500}}) {
      SCOPED_TRACE(::testing::Message() << "variant " << v << ", " << maxLines << " at a time");
      const TAcceptedCounts counts = AcceptedLines(variants[v], cond1, cond2, maxLines);
      if (::testing::Test::HasFailure()) return;
      check(v, counts);
    }
  }
}

void CheckOnly(std::int32_t code) {
  for (TCmd& entry : g_CmdList) entry.Check = entry.Cmd == code;
}

class CandidateFinderTest : public TVectorPathsTest {
 protected:
  void SetUp() override {
    TVectorPathsTest::SetUp();
    ResetLogDataGlobals();
  }
  void TearDown() override {
    ResetLogDataGlobals();
    TVectorPathsTest::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(VectorPaths, CandidateFinderTest, ::testing::Bool());

TEST_P(CandidateFinderTest, LeavesTheLinesThatMayMatch) {
  const std::string data = Line("8", u"盟重土城", u"Alice", u"屠龙", "1234", u"0") +  // 0
                           Line("9", u"比奇", u"Bob", u"木剑", "12345", u"ALICE") +   // 1
                           Line("8", u"比奇", u"Carol", u"ALICE剑", "0x4D2", u"0") +  // 2
                           Line("30", u"盟重", u"Dave", u"屠龙", "5", u"0") +         // 3
                           Line("8", u"比奇", u"Eve", u"木剑", " 1234", u"0") +       // 4
                           Line("8", u"1234", u"Bob", u"木剑", "7", u"0") +           // 5
                           Line("8", u"比奇", u"José", u"木剑", "7", u"0");           // 6
  struct TCase {
    const char* name;
    TCondKind kind1;
    std::u16string_view text1;
    TCondKind kind2;
    std::u16string_view text2;
    std::int32_t onlyAction;  // -1: all actions
    std::vector<std::size_t> candidates;
    std::vector<std::size_t>
        decided;  // accepted on the bytes: texts with exact bytes, IDs, actions
  };
  const TCase cases[] = {
      {"no condition", ckNone, u"", ckNone, u"", -1, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
      // The lines whose character or other party holds the name, in any
      // case; line 2 holds it in its item only.
      {"character name", ckCharName, u"alice", ckNone, u"", -1, {0, 1}, {0, 1}},
      // A letter that field 0 ("S1") of every line holds.
      {"one letter", ckCharName, u"s", ckNone, u"", -1, {6}, {6}},
      // É has no byte form: the bytes of é stand for it.
      {"a capital without bytes", ckCharName, u"JOSÉ", ckNone, u"", -1, {6}, {6}},
      {"its small letter", ckCharName, u"é", ckNone, u"", -1, {6}, {6}},
      {"one letter in names", ckObjectName, u"B", ckNone, u"", -1, {1, 5}, {1, 5}},
      {"map name", ckMapName, u"盟重", ckNone, u"", -1, {0, 3}, {0, 3}},
      {"item name held by a map", ckItemName, u"1234", ckNone, u"", -1, {}, {}},
      // Field 9 as the parser reads it, hexadecimal and blanks included.
      {"item ID", ckItemId, u"1234", ckNone, u"", -1, {0, 2, 4}, {0, 2, 4}},
      {"item ID of one digit", ckItemId, u"5", ckNone, u"", -1, {3}, {3}},
      {"only action 8", ckNone, u"", ckNone, u"", 8, {0, 2, 4, 5, 6}, {0, 2, 4, 5, 6}},
      // No byte test for the name: the lines of action 8 are left to the parse.
      {"action 8 and a name without bytes", ckCharName, u"\U0001F600", ckNone, u"", 8, {}, {}},
      {"item name and action 30", ckItemName, u"屠龙", ckNone, u"", 30, {3}, {3}},
      {"both conditions", ckCharName, u"ALICE", ckItemId, u"1234", -1, {0}, {0}},
      {"an ASCII and another name", ckCharName, u"ALICE", ckMapName, u"盟重", -1, {0}, {0}},
      {"kind outside the table",
       9,
       u"x",
       ckNone,
       u"",
       -1,
       {0, 1, 2, 3, 4, 5, 6},
       {0, 1, 2, 3, 4, 5, 6}},
      {"a name no line holds", ckObjectName, u"Zed", ckNone, u"", -1, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLogDataGlobals();
    if (c.onlyAction >= 0) CheckOnly(c.onlyAction);
    const TCandidateFinder finder(PrepareCondition(c.kind1, c.text1),
                                  PrepareCondition(c.kind2, c.text2));
    std::vector<std::size_t> decided;
    EXPECT_EQ(Candidates(data, finder, &decided), c.candidates);
    EXPECT_EQ(decided, c.decided);
  }
}

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c += 0x20;
  }
  return text;
}

// A finder copied from one that is gone searches with its own markers.
TEST_P(CandidateFinderTest, ACopyOutlivesItsSource) {
  std::string data;
  std::vector<std::size_t> want;
  for (std::size_t i = 0; i < 60; ++i) {
    data += Line("8", i % 7 == 3 ? u"魔城" : u"城", u"Bob", u"剑", "5", u"o");
    if (i % 7 == 3) want.push_back(i);
  }
  auto source = std::make_unique<TCandidateFinder>(PrepareCondition(ckMapName, u"魔"),
                                                   PrepareCondition(ckNone, u""));
  const TCandidateFinder copy = *source;
  source.reset();
  EXPECT_EQ(Candidates(data, copy, nullptr, 500), want);
}

// Lines that hold a text in case variants, in each field, next to NULs, runs
// of lead bytes and TABs, in lines whose parse ends early (action -1, an empty
// field before a name) or that start with blanks, queried by every
// containment kind: a line the finder rules out is never one that the parse
// accepts, and one it accepts on its bytes is one the parse accepts.
TEST_P(CandidateFinderTest, FieldNeedlesKeepEveryAcceptedLine) {
  const std::u16string texts[] = {u"s",    u"S",        u"a",    u"1",    u"é", u"É",
                                  u"José", u"VIP Card", u"ip c", u"屠龙", u"sa"};
  std::string data;
  for (const std::u16string& text : texts) {
    for (const std::u16string& variant : {text, platform::UpperCopy(text), LowerAscii(text)}) {
      const std::string bytes = platform::ToAnsi(variant);
      for (const std::string& piece :
           {bytes, "x" + bytes + "y", std::string("\0", 1) + bytes, bytes + std::string("\0", 1),
            "\x81" + bytes, "\x81\x81" + bytes, "\x81\x81\x81" + bytes, bytes + "\x81",
            " " + bytes}) {
        for (int field = 0; field < 13; ++field) {
          for (int shape = 0; shape < 5; ++shape) {
            std::string line = shape == 4 ? "  " : "";
            for (int k = 0; k < 13; ++k) {
              if (k > 0) line += '\t';
              if (k == field) {
                line += piece;
              } else if (k == 3) {
                line += shape == 1 ? "-1" : "8";
              } else if (!(shape == 2 && k == 5) && !(shape == 3 && k == 9)) {
                line += 'f';
              }
            }
            data += line + "\r\n";
          }
        }
      }
    }
  }
  TAcceptedCounts total;
  for (const std::u16string& text : texts) {
    for (const TCondKind kind : {ckCharName, ckItemName, ckObjectName, ckMapName}) {
      const TAcceptedCounts counts =
          AcceptedLines(data, PrepareCondition(kind, text), PrepareCondition(ckNone, u""));
      if (HasFailure()) return;
      total.accepted += counts.accepted;
      total.decided += counts.decided;
    }
  }
  EXPECT_GT(total.accepted, 1000);
  EXPECT_GT(total.decided, 1000);
}

// Field 9 in the forms the parse reads (blanks, signs, leading zeros,
// hexadecimal, a NUL that cuts it, overflow) against IDs of one digit and
// more: each line is accepted on its bytes exactly when the parse accepts it.
TEST_P(CandidateFinderTest, ItemIdsAsTheParseReadsField9) {
  const std::string_view fields[] = {"5",
                                     "05",
                                     "005",
                                     " +05",
                                     "55",
                                     "50",
                                     "5\0x"sv,
                                     "-5",
                                     " -5",
                                     "- 5",
                                     "-$5",
                                     "-x5",
                                     "-0x5",
                                     "+5",
                                     " 5",
                                     "$5",
                                     "x5",
                                     "0x5",
                                     "15",
                                     "1",
                                     "9",
                                     "",
                                     "5 ",
                                     "5a",
                                     "-0005",
                                     "1\0"sv,
                                     "$FFFFFFFB",
                                     "4294967291",
                                     "-1",
                                     "$FFFFFFFF",
                                     "12345",
                                     "123456",
                                     "1234\0005"sv,
                                     "-12345",
                                     "0",
                                     "00",
                                     "a5",
                                     "\x81"
                                     "5"};
  std::string data;
  for (const std::string_view field : fields) {
    data += Line("8", u"比奇", u"Bob", u"木剑", field, u"0");
  }
  for (const std::int32_t wanted : {5, -5, 1, -1, 9, 50, 12345, -12345}) {
    SCOPED_TRACE(wanted);
    const TAcceptedCounts counts = AcceptedLines(
        data, PrepareCondition(ckItemId, IntToText(wanted)), PrepareCondition(ckNone, u""));
    if (HasFailure()) return;
    EXPECT_GT(counts.accepted, 0);
    EXPECT_EQ(counts.decided, counts.accepted);
  }
}

// Item ID 0 alone: field 9 in the forms the parse reads (plain digits of
// every length up to overflow, zeros, signs, hexadecimal, NUL, empty), after
// field 3 and fields 4 to 8 in the forms that end the parse before it, in
// lines that start or end with a blank, end at field 9 or run past 128
// bytes, at every offset of the 64-byte blocks, in data cut at many points:
// each line is accepted on its bytes exactly when the parse accepts it.
TEST_P(CandidateFinderTest, ItemIdZeroAtEveryBlockOffset) {
  const std::string_view ids[] = {"7",
                                  "12",
                                  "123456789",
                                  "1234567890",
                                  "2147483647",
                                  "2147483648",
                                  "9999999999",
                                  "12345678901",
                                  "0",
                                  "00",
                                  "01",
                                  "-0",
                                  "+7",
                                  "$0",
                                  "x0",
                                  "0x7",
                                  "7\0"sv,
                                  "\0"
                                  "7"sv,
                                  "",
                                  "7a",
                                  "\x81"
                                  "7"};
  const std::string_view heads[] = {"Z\t8\tm\t1\t2\tBob\titem",   "Z\t\t m\t1\t2\tBob\titem",
                                    "Z\t-1\tm\t1\t2\tBob\titem",  "Z\tab\tm\t1\t2\tBob\titem",
                                    "Z\t8\tm\t\t2\tBob\titem",    "Z\t8\tm\t1\t2\tBob\t",
                                    "Z\t123456789\tm\t1\t2\tB\ti"};
  const std::string longName(120, 'n');
  std::string data;
  std::size_t count = 0;
  for (std::size_t pad = 1; pad <= 70; ++pad) {
    const std::string first(pad, 'p');
    for (std::size_t i = 0; i < std::size(ids); ++i) {
      const std::string_view id = ids[i];
      // Each ID after each head at one pad in seven.
      const std::string head = first + "\t7\t" + std::string(heads[(pad + i) % std::size(heads)]);
      std::string tail = "\t";
      tail += id;
      const std::string lines[] = {
          head + tail + "\t0\t0\t2024-03-01 10:00:00",
          head + tail,
          " " + head + tail + "\t0",
          head + tail + " ",
          first + "\t7\tZ\t8\tm\t1\t2\t" + longName + "\titem" + tail + "\t0",
          first + "\t7\tZ\t8" + tail,
      };
      for (const std::string& line : lines) data += line + (count++ % 2 ? "\r\n" : "\n");
    }
  }
  ForEachVariant(CutVariants(data, 12, 3), PrepareCondition(ckItemId, u"0"),
                 PrepareCondition(ckNone, u""), [](std::size_t, const TAcceptedCounts& counts) {
                   EXPECT_GT(counts.accepted, 0);
                   EXPECT_EQ(counts.decided, counts.accepted);
                 });
}

// Field 3 in every form the parse takes (blanks, signs, leading zeros,
// hexadecimal, NUL, bytes of 0x80 or more, overflow, longer fields), in lines
// within 128 bytes and longer ones, for checked sets of one-, two- and
// three-digit codes and code 0, alone and with an item ID test: the finder
// accepts on the bytes exactly the lines the parse accepts.
TEST_P(CandidateFinderTest, ActionCodesAsTheParseReadsField3) {
  const std::string_view fields[] = {"0",
                                     "00",
                                     "000",
                                     "0000",
                                     "-0",
                                     "+0",
                                     "$0",
                                     "0x0",
                                     "5",
                                     "05",
                                     "005",
                                     "0005",
                                     "50",
                                     "500",
                                     "5000",
                                     " 5",
                                     "5 ",
                                     "+5",
                                     "-5",
                                     "$5",
                                     "0x5",
                                     "x5",
                                     "5a",
                                     "a5",
                                     "5\0x"sv,
                                     "\0"
                                     "5"sv,
                                     "12",
                                     "012",
                                     "120",
                                     "1 2",
                                     "30",
                                     "3\0"
                                     "0"sv,
                                     "111",
                                     "0111",
                                     "1110",
                                     "11",
                                     "1",
                                     "114",
                                     "115",
                                     "211",
                                     "$6F",
                                     "0x6F",
                                     "-111",
                                     "111\0"sv,
                                     "11\x81",
                                     "\x81"
                                     "1",
                                     "999",
                                     "1000",
                                     "256",
                                     "4294967407",
                                     "2147483759",
                                     "",
                                     " ",
                                     "\xB0\xA1",
                                     "+111",
                                     "1111",
                                     "00111",
                                     "+0111",
                                     "  111",
                                     " +111",
                                     "0X6F",
                                     "x6F",
                                     "X6f",
                                     "$0000006F",
                                     "-$FFFFFF91",
                                     "-0xFFFFFF91",
                                     "- 111",
                                     "0012",
                                     " 12",
                                     "$C",
                                     "X1e",
                                     "-$FFFFFFF4",
                                     "26",
                                     "026",
                                     "x1A",
                                     "261",
                                     "2 6"};
  const std::u16string longName(130, u'a');
  std::string data;
  for (const std::string_view field : fields) {
    data += Line(field, u"比奇", u"Bob", u"木剑", "7", u"0");
    data += Line(field, u"比奇", u"Bob", u"木剑", "7", longName);
  }
  const std::vector<std::int32_t> checkedSets[] = {
      {0}, {5}, {12, 30}, {111}, {111, 112, 113, 114}, {0, 5, 111}, {26}, {12, 26, 111, 114}};
  for (const std::vector<std::int32_t>& checked : checkedSets) {
    for (const bool withId : {false, true}) {
      SCOPED_TRACE(::testing::PrintToString(checked) + (withId ? " with an ID" : ""));
      for (TCmd& entry : g_CmdList) {
        entry.Check = std::find(checked.begin(), checked.end(), entry.Cmd) != checked.end();
      }
      const TAcceptedCounts counts = AcceptedLines(
          data, withId ? PrepareCondition(ckItemId, u"7") : PrepareCondition(ckNone, u""),
          PrepareCondition(ckNone, u""));
      if (HasFailure()) return;
      EXPECT_GT(counts.accepted, 0);
      EXPECT_EQ(counts.decided, counts.accepted);
    }
  }
}

// Runs that test the action code alone, over lines whose field 3 and the
// TABs around it fall at every offset of the 64-byte blocks, in forms the
// parse reads, in lines of three or four fields, with blanks or a TAB at
// either end, after each kind of break, in data cut at many points (within a
// line, between CR and LF) or ended by an empty line: each line is accepted
// on its bytes exactly when the parse accepts it, taken a few lines at a time
// or many.
TEST_P(CandidateFinderTest, ActionCodeAloneAtEveryBlockOffset) {
  const std::string_view codes[] = {"111", "5",    "12",  "114",    "0",   "1111",
                                    "011", "-1",   " 5",  "11\x81", "999", "",
                                    "26",  "0x6F", "X1a", "+12",    "0026"};
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  // Field 1 takes checked codes as well: a line whose TABs were counted on
  // into the next line would read one.
  const std::string_view seconds[] = {"7", "5", "111", "0"};
  std::string data;
  std::size_t count = 0;
  for (std::size_t pad = 1; pad <= 70; ++pad) {
    const std::string first(pad, 'p');
    for (const std::string_view code : codes) {
      const std::string second(seconds[count % std::size(seconds)]);
      const std::string head = first + "\t" + second + "\tZ\t" + std::string(code);
      const std::string lines[] = {
          head + "\tm\t1\t2\tBob\titem\t7\t0\t0\t2024-03-01 10:00:00",
          head,
          first + "\t" + second + "\t" + std::string(code),
          head + "\t",
          " " + head + "\tm",
          "\t" + head,
          // Field 3 before the leading TAB is trimmed off.
          "\t" + first + "\t" + second + "\t" + std::string(code) + "\tm",
          head + "\tm ",
      };
      for (const std::string& line : lines) data += line + breaks[count++ % std::size(breaks)];
    }
  }
  const std::vector<std::string> variants = CutVariants(data, 16, 3, {"\r\n"});
  const std::vector<std::int32_t> checkedSets[] = {
      {111}, {111, 112, 113, 114}, {5, 12}, {0}, {0, 5, 111}, {26}, {12, 26, 111, 114}};
  for (const std::vector<std::int32_t>& checked : checkedSets) {
    SCOPED_TRACE(::testing::PrintToString(checked));
    for (TCmd& entry : g_CmdList) {
      entry.Check = std::find(checked.begin(), checked.end(), entry.Cmd) != checked.end();
    }
    ForEachVariant(variants, PrepareCondition(ckNone, u""), PrepareCondition(ckNone, u""),
                   [](std::size_t, const TAcceptedCounts& counts) {
                     EXPECT_GT(counts.accepted, 0);
                     EXPECT_EQ(counts.decided, counts.accepted);
                   });
    if (HasFailure()) return;
  }
}

// A one-letter text (and one that starts with that letter) in each field, as
// an ASCII byte and as the trail of a pair, in lines that start at every
// offset of the 64-byte blocks, span blocks, reach 128 bytes or more, start
// with a blank, a TAB or a NUL, hold an odd number of TABs (which shifts the
// fields' parity of no later line), hold a NUL before the letter, or are
// short; after each kind of break, in data cut at many points or ended by an
// empty line, by every containment kind, a few lines at a time and many:
// each line is accepted on its bytes exactly when the parse accepts it.
TEST_P(CandidateFinderTest, OneLetterTextsAtEveryBlockOffset) {
  // The fields of an ordinary line; `letterField` (-1: none) gets `letter`.
  auto lineWith = [](std::size_t pad, int letterField, std::string_view letter) {
    std::string fields[13] = {
        std::string(pad, 'p'), "7", "Z", "8", "m", "1", "2", "Bob", "it", "5", "0", "o",
        "2024-03-01 10:00:00"};
    if (letterField >= 0) fields[letterField] += letter;
    std::string line;
    for (const std::string& field : fields) line += field + "\t";
    line.pop_back();
    return line;
  };
  // The pairs' trail is the letter's byte.
  const std::string_view letters[] = {"a", "A",
                                      "\x81"
                                      "a",
                                      "\x81\x81"
                                      "a"};
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  std::string data;
  std::size_t count = 0;
  for (std::size_t pad = 1; pad <= 70; ++pad) {
    const std::string_view letter = letters[pad % std::size(letters)];
    const int field = static_cast<int>(pad % 14) - 1;
    const std::string nul(1, '\0');
    const std::string lines[] = {
        lineWith(pad, field, letter),
        lineWith(pad, -1, ""),
        lineWith(pad, 7, Cat({std::string(70, 'q'), letter})),
        // A whole block or two within field 7 or 11, the letter after it.
        lineWith(pad, 7, Cat({std::string(140, 'q'), "a"})),
        lineWith(pad, 11, Cat({std::string(pad + 64, 'q'), "A"})),
        Cat({" ", lineWith(pad, 7, letter)}),
        Cat({"\t", lineWith(pad, 11, letter)}),
        Cat({nul, lineWith(pad, 4, letter)}),
        // An odd number of TABs, the last before the letter.
        Cat({"p\t7\tZ\t8\tm\t1\t2\t", letter}),
        lineWith(pad, 7, Cat({nul, letter})),
        Cat({"p\t", letter, "\tZ\t8"}),
        Cat({lineWith(pad, 8, Cat({"xy", letter})), " "}),
    };
    for (const std::string& line : lines) {
      data += line;
      data += breaks[count++ % std::size(breaks)];
    }
  }
  const std::vector<std::string> variants = CutVariants(data, 12, 5, {"\r\n", "\n\r"});
  struct TQuery {
    TCondKind kind1;
    std::u16string_view text1;
    TCondKind kind2;
    std::u16string_view text2;
  };
  const TQuery queries[] = {
      {ckCharName, u"a", ckNone, u""},      {ckObjectName, u"A", ckNone, u""},
      {ckItemName, u"a", ckNone, u""},      {ckMapName, u"A", ckNone, u""},
      {ckCharName, u"AB", ckNone, u""},     {ckCharName, u"a", ckItemId, u"5"},
      {ckItemName, u"A", ckCharName, u"b"},
  };
  for (const TQuery& query : queries) {
    SCOPED_TRACE(platform::ToUtf8(query.text1) + " / " + platform::ToUtf8(query.text2));
    const TSearchCondition cond1 = PrepareCondition(query.kind1, query.text1);
    const TSearchCondition cond2 = PrepareCondition(query.kind2, query.text2);
    ForEachVariant(variants, cond1, cond2, [&](std::size_t v, const TAcceptedCounts& counts) {
      EXPECT_EQ(counts.decided, counts.accepted);
      if (v == 0 && query.text1 != u"AB") {
        EXPECT_GT(counts.accepted, 0);
      }
    });
    if (HasFailure()) return;
  }
}

// The masks SkipByFields gives the filter for a trimmed line within 128
// bytes, and what the filter makes of them and of the line's fields.
struct TMaskVerdicts {
  std::optional<TLineVerdict> onMasks;
  TLineVerdict full = TLineVerdict::Reject;
  bool AcceptedOnMasks() const { return onMasks == TLineVerdict::Accept; }
};

TMaskVerdicts MaskVerdicts(const TLineFilter& filter, std::string_view line) {
  char a;
  char b;
  EXPECT_TRUE(filter.HitBytes(a, b));
  // The line at an odd place, with bytes after it as in the walk's chunk.
  std::string buffer(1, '\n');
  buffer.append(line);
  buffer.append(128, 'a');
  const std::string_view bytes(buffer.data() + 1, line.size());
  std::uint64_t tabs[2] = {};
  std::uint64_t hits[2] = {};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    tabs[i / 64] |= std::uint64_t{bytes[i] == '\t'} << (i % 64);
    hits[i / 64] |= std::uint64_t{bytes[i] == a || bytes[i] == b} << (i % 64);
  }
  TMaskVerdicts verdicts;
  TLineVerdict onMasks;
  if (filter.MasksDecide(bytes, tabs, hits, onMasks)) verdicts.onMasks = onMasks;
  const TMaskedFields fields(bytes, tabs[0], tabs[1], filter.LastField());
  verdicts.full = filter.FieldsVerdict(fields, hits);
  return verdicts;
}

// A one-byte text in the fields a name test reads, next to what each step of
// the first-hit test looks at: the field it lies in, field 3's form, empty
// fields before it, the byte before it, NULs before it in its field within
// and beyond the 16 bytes looked at, the line's first 16 bytes, TAB 3 past
// the first 64 bytes, hits in field 0 or in fields of the other parity
// before it. Where the masks decide, the full verdict and the parse decide
// the same, and they decide the ordinary forms.
TEST_P(CandidateFinderTest, OneLetterNameAcceptedAtItsFirstHit) {
  auto lineOf = [](std::string_view act, std::string_view fields4To6, std::string_view name,
                   std::string_view fields8To10, std::string_view other) {
    return Cat({"GS03\t1\t\xB1\xC8\xC6\xE6\t", act, "\t", fields4To6, "\t", name, "\t", fields8To10,
                "\t", other, "\t2024-03-01 10:00:00"});
  };
  const std::string nul(1, '\0');
  struct TCase {
    std::string line;
    bool atFirstHit;  // the ordinary forms: decided by the first hit alone
    // Decided by the first hit in the name's field where FieldHits tells
    // each field's hits (not by the parity alone).
    bool atFirstFieldHit = false;
  };
  const std::string q15(15, 'q');
  const TCase cases[] = {
      {lineOf("8", "m\t1\t2", "Kailu", "it\t5\t0", "o"), true},
      {lineOf("8", "m\t1\t2", "Bob", "it\t5\t0", "Kailu"), true},
      {lineOf("8", "m\t1\t2", "a", "it\t5\t0", "a"), true},
      {lineOf("12345678", "m\t1\t2", "Ka", "it\t5\t0", "o"), true},
      {lineOf("8", "m\t1\t2", q15 + "a", "it\t5\t0", "o"), true},
      {lineOf("8", "m\t1\t2", "q" + q15 + "a", "it\t5\t0", "o"), true},
      {lineOf("8", "m\t1\t2",
              "\xB0\xA1"
              "a",
              "it\t5\t0", "o"),
       false},
      {lineOf("8", "m\t1\t2", "Bob", "\t\t", "Kailu"), false},
      {lineOf("8", "m\t1\t2", "Kailu", "\t\t", "o"), true},
      {lineOf("8", "m\t1\t2", "Kailu", "it\t5\t0", ""), true},
      // Field 3 in forms the parse reads otherwise, or with no code.
      {lineOf("123456789", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("-1", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf(" 8", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("8 ", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("8a", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("0x8", "m\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      // An empty field before the name ends the parse.
      {lineOf("8", "\t1\t2", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t1\t", "Kailu", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t\t2", "Bob", "it\t5\t0", "Kailu"), false},
      {lineOf("8", "m\t1\t2", "Bob", "it\t\t0", "Kailu"), false},
      {lineOf("8", "m\t1\t2", "", "it\t5\t0", "Kailu"), false},
      // The hit after a lead byte: a trail, or the character after a pair.
      {lineOf("8", "m\t1\t2",
              "\x81"
              "a",
              "it\t5\t0", "o"),
       false},
      {lineOf("8", "m\t1\t2",
              "\x81\x81"
              "a",
              "it\t5\t0", "o"),
       false},
      {lineOf("8", "m\t1\t2",
              "\x81"
              "a",
              "it\t5\t0", "a"),
       false},
      {lineOf("8", "m\t1\t2",
              "\xFF"
              "a",
              "it\t5\t0", "o"),
       true},
      // NULs before the hit in its field, before it, after it.
      {lineOf("8", "m\t1\t2", nul + "a", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t1\t2", nul + "a", "it\t5\t0", "a"), false},
      {lineOf("8", "m\t1\t2", nul + q15 + "a", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t1\t2", nul + "q" + q15 + "a", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t1\t2", "a" + nul, "it\t5\t0", "o"), true},
      {lineOf("8", "m\t1" + nul + "\t2", "Kailu", "it\t5\t0", "o"), true},
      // Hits in other fields before the name's: one of the same parity
      // leaves the line to the full verdict unless each field's hits are
      // known.
      {lineOf("8", "m\t1a\t2", "Kailu", "it\t5\t0", "o"), false, true},
      {lineOf("8", "m\t1\t2a", "Kailu", "it\t5\t0", "o"), true},
      {lineOf("8", "ma\t1\t2", "Bob", "it\t5\t0", "o"), false},
      {lineOf("8", "m\t1\t2", "Bob", "it\t5a\t0", "o"), false},
      {lineOf("8", "m\t1\t2", "Bob", "it\t5\t0a", "o"), false},
      {"GSa3\t1\tZ\t8\tm\t1\t2\tBob\tit\t5\t0\to", false},
      {"GSa3\t1\tZ\t8\tm\t1\t2\tKailu\tit\t5\t0\to", true},
      {"GSa3\t1\tZa\t8\tma\t1\t2\tBob\tit\t5\t0\tKailu", true},
      {lineOf("8", "ma\t1\t2", "Kailu", "it\t5\t0", "o"), true},
      // Fewer fields: the name's field is the last.
      {"GS03\t1\tZ\t8\tm\t1\t2\tKailu", true},
      {"GS03\t1\tZ\t8\tm\t1\t2\tBob\tit\t5\t0\tKailu", true},
      {"GS03\t1\tZ\t8\tm\t1\t2\tBob\tit\t5\t0", false},
      // The hit within the line's first 16 bytes; TAB 3 within its first 8.
      {"G\t1\tZ\t8\tm\t1\t2\ta\tit\t5\t0\to", false},
      {"GS\t1\tZ\t8\tm\t1\t2\ta\tit\t5\t0\to", false},
      {"GS03\t1\tZ\t8\tm\t1\t2\ta\tit\t5\t0\to", true},
      // TAB 3 past the first 64 bytes, field 3 across them or after them,
      // the name in the second word.
      {Cat({std::string(58, 'p'), "\t1\tZ\t8x\tm\t1\t2\tKailu\tit\t5\t0\to"}), false},
      {Cat({std::string(60, 'p'), "\t1\tZ\t8\tm\t1\t2\tKailu\tit\t5\t0\to"}), false},
      {Cat({std::string(56, 'p'), "\t1\tZ\t8\tm\t1\t2\tKailu\tit\t5\t0\to"}), true},
      {Cat({"GS03\t1\tZ\t8\tm\t1\t2\tBob\tit\t5\t0\t", std::string(70, 'q'), "a"}), false},
  };
  const std::u16string_view texts[] = {u"a", u"A", u"K"};
  const std::int32_t actionSets[] = {-1, 8, 9};
  for (const std::u16string_view text : texts) {
    for (const std::int32_t onlyAction : actionSets) {
      SCOPED_TRACE(platform::ToUtf8(text) + " action " + std::to_string(onlyAction));
      ResetLogDataGlobals();
      if (onlyAction >= 0) CheckOnly(onlyAction);
      const TSearchCondition cond1 = PrepareCondition(ckCharName, text);
      const TSearchCondition cond2 = PrepareCondition(ckNone, u"");
      const TLineFilter filter(cond1, cond2);
      std::string data;
      for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        ASSERT_LT(c.line.size(), 128u);
        const TMaskVerdicts verdicts = MaskVerdicts(filter, c.line);
        if (verdicts.onMasks) {
          EXPECT_EQ(*verdicts.onMasks, verdicts.full);
        }
        if (text == u"a" && onlyAction < 0) {
          EXPECT_EQ(verdicts.AcceptedOnMasks(),
                    c.atFirstHit || (c.atFirstFieldHit && FieldHitsAvailable()));
        }
        data += c.line + "\r\n";
      }
      // The same lines in the walk, against the parse.
      const TAcceptedCounts counts = AcceptedLines(data, cond1, cond2, 500);
      if (HasFailure()) return;
      EXPECT_EQ(counts.decided, counts.accepted);
    }
  }
}

// Random lines within 128 bytes, built from pieces that each step of the
// masks' verdict tells apart: where it decides, the full verdict and the
// parse decide the same.
TEST_P(CandidateFinderTest, MasksVerdictIsTheFullVerdict) {
  static constexpr std::string_view kPieces[] = {
      "",         "a",    "A",    "q",        "8",  "12345678", "123456789", "-1", " ",  "\x81",
      "\xB0\xA1", "\xFF", "\0"sv, "qqqqqqqq", "Ka", "aa",       "0",         "1",  "\t", "\t\t"};
  std::mt19937 rng(11);
  const TSearchCondition queries[][2] = {
      {PrepareCondition(ckCharName, u"a"), PrepareCondition(ckNone, u"")},
      {PrepareCondition(ckObjectName, u"A"), PrepareCondition(ckNone, u"")},
      {PrepareCondition(ckItemName, u"a"), PrepareCondition(ckNone, u"")},
      {PrepareCondition(ckMapName, u"1"), PrepareCondition(ckNone, u"")},
      {PrepareCondition(ckCharName, u"1"), PrepareCondition(ckNone, u"")},
  };
  int decided[2] = {};  // rejected, accepted on the masks
  for (int round = 0; round < 20000; ++round) {
    // Field 0 with and without the letter, which no test reads.
    const std::string_view head = std::array{"GS03", "p", "Ga"}[round % 3];
    std::string line(head);
    const int fields = 4 + static_cast<int>(rng() % 11);
    for (int k = 1; k < fields; ++k) {
      line += '\t';
      // Most fields plain, so that many lines reach the test's last step.
      if (rng() % 3 != 0) {
        line += k == 3 ? "8" : k == 7 || k == 11 ? "Ka" : k == 8 ? "ia" : k == 4 ? "m1" : "m";
        continue;
      }
      const int pieces = static_cast<int>(rng() % 3);
      for (int i = 0; i < pieces; ++i) line += kPieces[rng() % std::size(kPieces)];
    }
    line = std::string(TrimBytes(line));
    if (line.size() >= 128 || line.empty() || line[0] != head[0]) continue;
    const TSearchCondition* query = queries[round / 3 % std::size(queries)];
    ResetLogDataGlobals();
    if (round / 12 % 3 == 0) CheckOnly(8);
    const TLineFilter filter(query[0], query[1]);
    const TMaskVerdicts verdicts = MaskVerdicts(filter, line);
    if (!verdicts.onMasks) continue;
    TLogData rec;
    ParseLogLine(TrimView(platform::FromAnsi(line)), rec);
    ASSERT_EQ(*verdicts.onMasks, verdicts.full) << ::testing::PrintToString(line);
    ASSERT_EQ(verdicts.AcceptedOnMasks(), AcceptLogData(rec, query[0], query[1]))
        << ::testing::PrintToString(line);
    ++decided[verdicts.AcceptedOnMasks()];
  }
  EXPECT_GT(decided[0], 500);
  EXPECT_GT(decided[1], 500);
}

// Over the generator's edge-case lines (short lines, empty fields, NULs, lone
// CR or LF, odd numbers, bytes that do not decode) and random conditions: a
// line that the finder rules out is never one that the parse accepts, and one
// that it accepts on its bytes is one that the parse accepts.
TEST_P(CandidateFinderTest, RejectsOnlyLinesTheParseRejects) {
  loggen::TLineMaker maker(97);
  std::string data;
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 0) {
      maker.AppendLine(data, "2024-03-01", i);
    } else {
      maker.AppendEdgeCaseLine(data, "2024-03-01", i);
    }
  }
  // Condition texts taken from the lines themselves, so that many match.
  std::vector<std::u16string> fields;
  {
    TRawLines lines(data.data(), data.size());
    std::string_view raw;
    TLogData rec;
    while (lines.Next(raw) && fields.size() < 400) {
      ParseLogLine(TrimView(platform::FromAnsi(raw)), rec);
      for (const std::u16string* text : {&rec.sObjectName, &rec.sItemName, &rec.sMapName}) {
        if (!text->empty()) fields.push_back(text->substr(0, 1 + fields.size() % text->size()));
      }
    }
  }
  ASSERT_FALSE(fields.empty());
  std::mt19937 rng(98);
  int decided = 0;
  for (int round = 0; round < 60; ++round) {
    ResetLogDataGlobals();
    if (round % 3 == 1) {
      for (TCmd& entry : g_CmdList) entry.Check = rng() % 2 == 0;
      g_CmdList[0].Check = false;
    }
    auto condition = [&] {
      static constexpr std::u16string_view kLetters[] = {u"s", u"A", u"1", u"E"};
      const auto kind = static_cast<TCondKind>(rng() % 6);
      const std::u16string text =
          kind == ckItemId ? IntToText(static_cast<std::int32_t>(rng() % 3000) - 10)
          : rng() % 4 == 0 ? std::u16string(kLetters[rng() % std::size(kLetters)])
                           : fields[rng() % fields.size()];
      return PrepareCondition(kind, rng() % 8 == 0 ? u"" : text);
    };
    const TSearchCondition cond1 = condition();
    const TSearchCondition cond2 = condition();
    decided += AcceptedLines(data, cond1, cond2).decided;
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
  EXPECT_GT(decided, 1000);
}

}  // namespace
