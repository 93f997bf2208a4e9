// The run's byte-level line walk against the straightforward path (read the
// file into decoded lines, trim, parse every line, accept) on generated trees
// full of edge cases, over many generated queries: the same rows, field by
// field, and the same pumps with the same row counts at each, also when a
// stop is clicked in the middle of a file.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fake_window.h"
#include "logdata/conditions.h"
#include "logdata/line_list.h"
#include "logdata/log_file_reader.h"
#include "logdata/log_record.h"
#include "logdata/text_utils.h"
#include "loggen/pools.h"
#include "loggen/tree_writer.h"
#include "platform/case_map.h"
#include "platform/code_page.h"
#include "platform/cpu_features.h"
#include "platform/directory.h"
#include "query_test_support.h"
#include "support/temp_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Fewer queries under AddressSanitizer, since each one runs much slower there.
constexpr int kQueries = 70;
#else
constexpr int kQueries = 250;
#endif
constexpr int kDays = 3;  // the query range has one day more, without a folder
// Three days of 1300 give 3900 lines on top of the generated ones; the test asks for more than
// 10000 records in all.
constexpr int kEdgeLinesPerDay = 1300;

// The pool must not be empty, as its size is the divisor. The result refers into the pool, so the
// pool has to outlive it.
template <class T>
const T& Pick(std::mt19937& rng, const std::vector<T>& pool) {
  return pool[rng() % pool.size()];
}

// 0 never hits and 100 always does. Each call takes one draw from rng, so adding or removing a
// call changes everything generated after it from the same seed.
bool Chance(std::mt19937& rng, int percent) { return static_cast<int>(rng() % 100) < percent; }

std::string Gbk(std::u16string_view text) { return platform::ToAnsi(text); }

// Texts whose case variants and code page forms are worth a condition.
const std::vector<std::u16string>& EdgeNames() {
  static const std::vector<std::u16string> names = {
      u"élan",  u"ÉLAN",  u"Élan",     u"Ωmega",   u"ωMEGA",      u"Σοφία",
      u"σοφια", u"ΣΟΦΙΑ", u"Дмитрий",  u"ДМИТРИЙ", u"Ａｌｉｃｅ", u"ａｌｉｃｅ",
      u"ALICE", u"alice", u"张三Abc",  u"张三aBC", u"１２３",     u"Xena",
      u"x1F",   u"屠龙",  u"盟重土城", u"€uro",    u"ü",          u"ǖ",
  };
  return names;
}

// Number texts for field 9 and for item ID conditions.
std::string NumberText(std::mt19937& rng, std::int32_t value) {
  char buffer[48];
  const auto pattern = static_cast<std::uint32_t>(value);
  // Negated as unsigned, because the lowest 32-bit value has no positive counterpart: -2147483648
  // gives the magnitude 2147483648 without signed overflow.
  const auto magnitude = static_cast<std::uint32_t>(value < 0 ? 0u - pattern : pattern);
  const char* sign = value < 0 ? "-" : "";
  switch (rng() % 10) {
    case 0: std::snprintf(buffer, sizeof buffer, "%s%u", sign, magnitude); break;
    case 1: std::snprintf(buffer, sizeof buffer, "%s00%u", value < 0 ? "-" : "+", magnitude); break;
    case 2: std::snprintf(buffer, sizeof buffer, "  %s%u", sign, magnitude); break;
    // Hex of the whole bit pattern, so -7 becomes $FFFFFFF9, while case 7 writes the same value as
    // a sign and magnitude, -$7.
    case 3: std::snprintf(buffer, sizeof buffer, "$%X", pattern); break;
    case 4: std::snprintf(buffer, sizeof buffer, "0x%x", pattern); break;
    case 5: std::snprintf(buffer, sizeof buffer, "%sx%X", sign, magnitude); break;
    case 6: std::snprintf(buffer, sizeof buffer, " %s0X%08x", sign, magnitude); break;
    case 7: std::snprintf(buffer, sizeof buffer, "%s$%x", sign, magnitude); break;
    default: std::snprintf(buffer, sizeof buffer, "%d", value); break;
  }
  return buffer;
}

// Holds both ends of the 32-bit range. The lowest is written as a subtraction because the literal
// 2147483648 does not fit an int.
const std::vector<std::int32_t>& EdgeIds() {
  static const std::vector<std::int32_t> ids = {
      5, 31, 111, 1234, 2147483647, -7, -2147483647 - 1, 1357924680, 0, -1};
  return ids;
}

// Bytes that do not decode, or decode only together with what follows.
std::string BadBytes(std::mt19937& rng) {
  static const char* const kBad[] = {"\x81", "\x80", "\xFF", "\xFE", "\xA1"};
  return kBad[rng() % std::size(kBad)];
}

// A field with bad bytes put in at random places, the end included (a lead
// byte right before a TAB or a line break).
std::string Spoil(std::mt19937& rng, std::string field) {
  // The + 1 lets the insert fall at the very end and keeps the divisor above zero when the field
  // is empty.
  if (Chance(rng, 12)) field.insert(rng() % (field.size() + 1), BadBytes(rng));
  if (Chance(rng, 8)) field += BadBytes(rng);
  // Built with a length, since a plain "\0" literal would count as an empty string and insert
  // nothing.
  if (Chance(rng, 3)) field.insert(rng() % (field.size() + 1), std::string(1, '\0'));
  return field;
}

std::string TextField(std::mt19937& rng, const std::vector<std::string>& pool) {
  if (Chance(rng, 30)) return Gbk(Pick(rng, EdgeNames()));
  return Pick(rng, pool);
}

// One line of the edge-case file, with its break.
std::string EdgeLine(std::mt19937& rng, int index) {
  const loggen::TPools& pools = loggen::Pools();
  // clang-format off
  static const std::vector<std::string> kCodes = {
      "8",  "9",  "10", "30", "4", "111", "115", "17", "$1E", "0x0A", " 9", "+8", "-1", "abc",
      "08", "9 ", "\x81" "8", "8\x81", "", "2147483648", "\xA3\xB8"};
  // clang-format on
  std::vector<std::string> fields;
  fields.push_back(Chance(rng, 10) ? "" : "GS01");
  fields.push_back(Chance(rng, 10) ? "" : std::to_string(index));
  fields.push_back(Chance(rng, 10) ? "" : Pick(rng, pools.zones));
  // Nine lines in ten take one of the first four codes (8, 9, 10 or 30), so the order of kCodes
  // matters; the odd spellings come only from the remaining tenth, which draws from the whole
  // table.
  fields.push_back(Chance(rng, 90) ? kCodes[rng() % 4] : Pick(rng, kCodes));
  fields.push_back(Spoil(rng, TextField(rng, pools.maps)));
  // One line in ten writes -3 in one of NumberText's spellings, for example $FFFFFFFD or -003.
  fields.push_back(Chance(rng, 90) ? std::to_string(rng() % 800) : NumberText(rng, -3));
  fields.push_back(std::to_string(rng() % 800));
  fields.push_back(Spoil(rng, TextField(rng, pools.names)));
  fields.push_back(Spoil(rng, TextField(rng, pools.items)));
  std::string id = NumberText(rng, Pick(rng, EdgeIds()));
  if (Chance(rng, 5)) id = Spoil(rng, id);
  fields.push_back(id);
  fields.push_back(Chance(rng, 80) ? "0" : Chance(rng, 50) ? "1" : " 1");
  fields.push_back(Chance(rng, 50) ? Spoil(rng, TextField(rng, pools.names)) : "0");
  fields.push_back("2016-02-28 12:00:00");
  // The thirteen fields 0 to 12 are complete here; this adds an empty field 13 and a text in field
  // 14.
  if (Chance(rng, 5)) {
    fields.push_back("");
    fields.push_back(Gbk(u"多余"));
  }
  // Now and then an empty field, or a line cut short.
  if (Chance(rng, 6)) fields[3 + rng() % 10].clear();
  // Keeps at least one field and at most all of them.
  if (Chance(rng, 4)) fields.resize(1 + rng() % fields.size());

  std::string line;
  // A TAB is both a blank and a separator, so trimming these decides which text ends up in which
  // field.
  if (Chance(rng, 5)) line += Chance(rng, 50) ? "\t\t" : " \t";
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f) line += '\t';
    line += fields[f];
  }
  if (Chance(rng, 4)) line += Chance(rng, 50) ? "\t" : "  ";
  if (Chance(rng, 2)) line += BadBytes(rng);  // a lead byte before the break
  // Fields cut down to a single empty one can leave nothing; the x keeps such a line from being
  // blank.
  if (line.empty()) line = "x";
  static const char* const kBreaks[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  return line + kBreaks[rng() % std::size(kBreaks)];
}

// Lower case of the letters that the edge texts use.
char16_t LowerUnit(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F) ||
      (c >= 0xFF21 && c <= 0xFF3A)) {
    return static_cast<char16_t>(c + 0x20);
  }
  return c;
}

// One way in three all upper case, one all lower case, and one with a coin toss for each
// character.
std::u16string CaseVariant(std::mt19937& rng, std::u16string text) {
  const int how = static_cast<int>(rng() % 3);
  for (char16_t& c : text) {
    const bool upper = how == 0 || (how == 2 && rng() % 2 == 0);
    c = upper ? platform::UpperUnit(c) : LowerUnit(c);
  }
  return text;
}

// The straightforward path's walk over the tree, taken once: the pumps of the
// day, group, file and line loops and of the day folder scans, and every line
// parsed, in order.
struct TWalkEvent {
  enum TKind { Pump, LinePump, Line } kind;
  // Index into TReferenceWalk::records; only Line events set it.
  std::size_t record = 0;
};

struct TReferenceWalk {
  std::vector<TWalkEvent> events;
  std::vector<TLogData> records;
};

// Both ends count: days = 3 visits four dates. Pumps and lines go into one sequence, so that a
// query's expected row count at each pump can later be replayed without reading the files again.
// It works through the global g_DirFileList and leaves it empty.
TReferenceWalk WalkTree(const platform::NativePath& base, TDate begin, int days) {
  TReferenceWalk walk;
  for (int d = 0; d <= days; ++d) {
    // Recorded before the folder check, so a day without a folder still counts towards the
    // cadence.
    if (d % 100 == 0) walk.events.push_back({TWalkEvent::Pump});
    const std::chrono::year_month_day date{begin + std::chrono::days(d)};
    const platform::NativePath folder =
        GetDayDir(base, static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    if (!platform::DirectoryExists(folder)) continue;
    ClearDirFileList();
    // The scan pumps by itself. A fresh window for each folder counts that folder's pumps alone,
    // and they are placed between the pump of the day loop and those of the group loop.
    FakeWindow scanWindow;
    ScanDayDir(folder, scanWindow);
    for (int p = 0; p < scanWindow.pumps; ++p) walk.events.push_back({TWalkEvent::Pump});
    for (std::size_t k = 0; k < g_DirFileList.size(); ++k) {
      if (k % 100 == 0) walk.events.push_back({TWalkEvent::Pump});
      const TFileList& files = *g_DirFileList[k].files;
      for (std::size_t i = 0; i < files.size(); ++i) {
        // Comes before the check that the file exists: the cadence follows the position in the
        // list, not the files read.
        if (i % 100 == 0) walk.events.push_back({TWalkEvent::Pump});
        if (!platform::FileExists(files[i])) continue;
        TLineList lines;
        LoadLogFile(files[i], lines);
        for (std::size_t j = 0; j < lines.Count(); ++j) {
          if (j % 500 == 0) walk.events.push_back({TWalkEvent::LinePump});
          TLogData rec;
          ParseLogLine(TrimView(lines[j]), rec);
          // The size before the push_back is the index that this record is about to get, so these
          // two lines must keep their order.
          walk.events.push_back({TWalkEvent::Line, walk.records.size()});
          walk.records.push_back(std::move(rec));
        }
      }
    }
  }
  ClearDirFileList();
  return walk;
}

struct TQuery {
  TCondKind kind[2] = {ckNone, ckNone};
  std::u16string text[2];
  // Has no default value; MakeQuery fills every entry.
  bool checks[kCmdCount];
  int stopAtPump = -1;  // a stop click inside this pump
};

std::string Describe(const TQuery& q) {
  std::string s;
  for (int c = 0; c < 2; ++c) {
    s += "cond" + std::to_string(c + 1) + "=" + std::to_string(q.kind[c]) + " \"" +
         platform::ToUtf8(q.text[c]) + "\" ";
  }
  s += "actions=";
  for (int i = 0; i < kCmdCount; ++i) s += q.checks[i] ? '1' : '0';
  s += " stop=" + std::to_string(q.stopAtPump);
  return s;
}

std::string RecordText(const TLogDataView& r) {
  return std::to_string(r.nAct) + "|" + platform::ToUtf8(r.sMapName) + "|" + std::to_string(r.nX) +
         "|" + std::to_string(r.nY) + "|" + platform::ToUtf8(r.sObjectName) + "|" +
         platform::ToUtf8(r.sItemName) + "|" + platform::ToUtf8(r.s11) + "|" +
         std::to_string(r.nCount) + "|" + std::to_string(r.boPalyObject) + "|" +
         platform::ToUtf8(r.sActObjectName) + "|" + platform::ToUtf8(r.sDate);
}

// Compares the same eleven fields that RecordText prints. Keep the two in step, or a failure could
// show two texts that look alike.
bool SameView(const TLogDataView& a, const TLogDataView& b) {
  return a.nAct == b.nAct && a.sMapName == b.sMapName && a.nX == b.nX && a.nY == b.nY &&
         a.sObjectName == b.sObjectName && a.sItemName == b.sItemName && a.s11 == b.s11 &&
         a.nCount == b.nCount && a.boPalyObject == b.boPalyObject &&
         a.sActObjectName == b.sActObjectName && a.sDate == b.sDate;
}

class RawPathDifferentialTest : public QueryGlobalsTest {
 protected:
  // Order matters: the generated tree and the edge files must both be on disk before WalkTree
  // reads them, and the condition texts and IDs are then taken from the parsed records, so that
  // many queries have something to find. Fixed seeds give the same edge lines on each run.
  void SetUp() override {
    QueryGlobalsTest::SetUp();
    base_ = tmp_ / "logs";
    loggen::TTreeOptions options;
    options.outDir = base_;
    options.begin = kBegin;
    options.days = kDays;
    options.mbPerDay = 0.2;
    options.seed = 20160228;
    options.filesPerDay = 2;
    options.edgeCases = true;
    options.threads = 1;
    loggen::WriteTree(options);
    std::mt19937 rng(99);
    for (int d = 0; d < kDays; ++d) {
      std::string bytes;
      for (int i = 0; i < kEdgeLinesPerDay; ++i) bytes += EdgeLine(rng, i);
      tmp_.Write("logs/" + loggen::DayName(kBegin + std::chrono::days(d)) + "/Log-edge-bytes.txt",
                 bytes);
    }
    // With both ends included, kDays reaches one date past the last folder, the same range the
    // window gets in the test.
    walk_ = WalkTree(base_ + "/", kBegin, kDays);
    for (const TLogData& rec : walk_.records) {
      for (const std::u16string* text :
           {&rec.sMapName, &rec.sObjectName, &rec.sItemName, &rec.sActObjectName}) {
        // Blank texts are left out, as MakeQuery would only draw again for the kinds that need
        // one. Repeats stay in, so frequent texts are picked more often.
        if (!TrimView(*text).empty()) texts_.push_back(*text);
      }
      ids_.push_back(rec.nCount);
    }
    for (const std::u16string& name : EdgeNames()) texts_.push_back(name);
  }

  // For item IDs, 85 in 100 texts are numbers, half of them from the tree and half from the edge
  // list; the others are ordinary texts, which need not be numbers at all.
  std::u16string ConditionText(std::mt19937& rng, TCondKind kind) {
    if (kind == ckItemId && Chance(rng, 85)) {
      const std::int32_t id = Chance(rng, 50) ? Pick(rng, ids_) : Pick(rng, EdgeIds());
      return platform::FromUtf8(NumberText(rng, id));
    }
    std::u16string text = Pick(rng, texts_);
    if (Chance(rng, 50) && text.size() > 1) {
      const std::size_t start = rng() % text.size();
      // Never empty: for "Xena" and start 2 the length is 1 or 2, giving "n" or "na".
      text = text.substr(start, 1 + rng() % (text.size() - start));
    }
    if (Chance(rng, 40)) text = CaseVariant(rng, text);
    if (Chance(rng, 5)) text = u" " + text + u"\t";
    return text;
  }

  TQuery MakeQuery(std::mt19937& rng) {
    // Repeats serve as weights: 3 fills four of the eighteen places, while 0, 6 and -1 fill one
    // each.
    static constexpr TCondKind kKinds[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 5, 6, -1};
    TQuery q;
    for (int c = 0; c < 2; ++c) {
      q.kind[c] = c == 1 && Chance(rng, 45) ? ckNone : kKinds[rng() % std::size(kKinds)];
      do {
        q.text[c] = ConditionText(rng, q.kind[c]);
      } while (q.kind[c] > 0 && TrimView(q.text[c]).empty());
    }
    // Sets the density of the checks: 0 to 4 checks everything, 5 to 7 about a quarter of the
    // entries from 1 on, 8 and 9 about 60 percent of them.
    const int actions = static_cast<int>(rng() % 10);
    bool any = false;
    for (int i = 0; i < kCmdCount; ++i) {
      q.checks[i] = actions < 5 || (i > 0 && Chance(rng, actions < 8 ? 25 : 60));
      any = any || (i > 0 && q.checks[i]);
    }
    if (actions >= 8) q.checks[0] = true;  // all actions over a partial list
    // Makes sure that at least one entry other than 0 is checked, picked from 1 to kCmdCount - 1.
    if (!any) q.checks[1 + rng() % (kCmdCount - 1)] = true;
    return q;
  }

  std::string base_;
  TempDir tmp_;
  TReferenceWalk walk_;
  std::vector<std::u16string> texts_;
  std::vector<std::int32_t> ids_;
  static constexpr TDate kBegin =
      std::chrono::sys_days(std::chrono::year(2016) / std::chrono::February / 28);
};

TEST_F(RawPathDifferentialTest, SameRowsAndPumpsAsTheStraightforwardPath) {
  ASSERT_GT(walk_.records.size(), 10000u);
  std::mt19937 rng(12345);
  std::size_t queriesWithRows = 0;
  std::size_t stoppedWithRows = 0;
  for (int n = 0; n < kQueries; ++n) {
    TQuery q = MakeQuery(rng);
    // The list is not cleared between queries, so the run first has to dispose of the rows of the
    // one before.
    const std::size_t previous = g_LogDataList.Count();

    // The straightforward path: every record accepted as AcceptLogData says,
    // the row count seen at every pump, up to the pump of a stop click.
    for (int i = 0; i < kCmdCount; ++i) g_CmdList[i].Check = q.checks[i];
    const std::u16string text1 = Trim(q.text[0]);
    const std::u16string text2 = Trim(q.text[1]);
    std::vector<std::size_t> linePumps;  // indices of the line loops' pumps
    // One pump for each hundred old rows begun: 0 rows give none, 100 give one and 250 give three.
    const std::size_t disposePumps = (previous + 99) / 100;
    std::size_t pumps = disposePumps;
    for (const TWalkEvent& e : walk_.events) {
      // Taken before the count goes up, so it is the zero-based number of this pump, as the
      // window's callback counts them.
      if (e.kind == TWalkEvent::LinePump) linePumps.push_back(pumps);
      pumps += e.kind != TWalkEvent::Line;
    }
    // Only pumps of the line loops are drawn, which places the stop inside a file. It must be
    // settled before the expected counts are built, as they end at it.
    if (Chance(rng, 30)) q.stopAtPump = static_cast<int>(Pick(rng, linePumps));
    // The old row count is expected at every disposal pump, so the list may not shrink before
    // those are through.
    std::vector<std::size_t> expectedCounts(disposePumps, previous);
    std::vector<std::size_t> expectedRows;
    for (const TWalkEvent& e : walk_.events) {
      if (e.kind != TWalkEvent::Line) {
        expectedCounts.push_back(expectedRows.size());
        // The count is recorded first and the walk ends after it: a stop at pump 4 leaves five
        // counts, 0 to 4, and no row after them.
        if (static_cast<int>(expectedCounts.size()) - 1 == q.stopAtPump) break;
        continue;
      }
      if (AcceptLogData(walk_.records[e.record], q.kind[0], text1, q.kind[1], text2)) {
        expectedRows.push_back(e.record);
      }
    }

    FakeWindow window;
    window.baseDirText = platform::FromUtf8(base_);
    window.begin = kBegin;
    window.end = kBegin + std::chrono::days(kDays);
    for (int c = 0; c < 2; ++c) {
      window.kind[c] = q.kind[c];
      window.text[c] = q.text[c];
    }
    for (int i = 0; i < kCmdCount; ++i) window.checks[i] = q.checks[i];
    std::vector<std::size_t> counts;
    window.EveryPump([&](int pump) {
      counts.push_back(g_LogDataList.Count());
      // A second click on the start button while the query runs is the stop click.
      if (pump == q.stopAtPump) ButtonStartClick(window);
    });
    // Every third run on the scans without AVX2.
    platform::AllowVectorPaths(n % 3 != 2);
    ButtonStartClick(window);
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the setting for later tests.
    platform::AllowVectorPaths(true);

    SCOPED_TRACE("query " + std::to_string(n) + ": " + Describe(q));
    ASSERT_TRUE(window.CallsStartingWith("prompt:").empty());
    // Compares the number of pumps as well as the rows seen at each, so a pump that is missing,
    // added or moved fails here even when the final rows agree.
    ASSERT_EQ(counts, expectedCounts);
    ASSERT_EQ(g_LogDataList.Count(), expectedRows.size());
    for (std::size_t i = 0; i < expectedRows.size(); ++i) {
      const TLogDataView got = g_LogDataList.View(i);
      const TLogDataView want = ViewOf(walk_.records[expectedRows[i]]);
      ASSERT_TRUE(SameView(got, want))
          << "row " << i << "\n got  " << RecordText(got) << "\n want " << RecordText(want);
    }
    if (!expectedRows.empty()) ++queriesWithRows;
    if (q.stopAtPump >= 0 && !expectedRows.empty()) ++stoppedWithRows;
  }
  // The queries found something, and not only everything.
  EXPECT_GT(queriesWithRows, static_cast<std::size_t>(kQueries) / 3);
  EXPECT_GT(stoppedWithRows, 0u);
}

}  // namespace
