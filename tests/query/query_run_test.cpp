/*
 * Drives whole log query runs through a start click on a fake window, then checks the rows found,
 * the calls the window received and the state left behind. The fake window keeps those calls as
 * text in order, so a test can compare a full sequence or count the pumps between two marks. Hooks
 * attached to pumps play the user during a run: they click again, change inputs, move the clock,
 * remove files or throw. The run state lives in globals shared by the tests, so tables of cases
 * reset it wherever a case must start clean.
 */
#include "query/query_run.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "fake_window.h"
#include "logdata/log_file_reader.h"
#include "logdata/text_utils.h"
#include "platform/file_chunks.h"
#include "platform/system_error_text.h"
#include "query_test_support.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

// The clock the run sees. It moves only when a test writes it, so elapsed times can be checked as
// exact numbers.
std::uint32_t g_fakeTick = 0;
std::uint32_t FakeTick() { return g_fakeTick; }

class QueryRunTest : public QueryGlobalsTest {
 protected:
  // Sets the defaults the tests build on: the temporary folder as base, a range of one day, and a
  // clock standing at 1000. The tick source must be replaced before the first click, because a run
  // takes its start tick from it.
  void SetUp() override {
    QueryGlobalsTest::SetUp();
    window.baseDirText = platform::PathToText(tmp.Path().string());
    window.begin = window.end = Day(2015, 6, 1);
    g_fakeTick = 1000;
    platform::SetTickSourceForTesting(&FakeTick);
  }

  // Outside a run this returns only when the run has ended. Called from a pump hook it is a click
  // on a run already in progress, which asks that run to stop, or does nothing if it is stopping
  // already.
  void Click() { ButtonStartClick(window); }

  // Path of a file below the base directory, as the run builds it.
  std::string PathOf(const std::string& relative) const { return tmp / relative; }

  // The object names of the stored rows in list order, as UTF-8, so one comparison checks the
  // number of rows, their order and their content.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < g_LogDataList.Count(); ++i) {
      names.push_back(platform::ToUtf8(g_LogDataList.View(i).sObjectName));
    }
    return names;
  }

  // Adds rows as an earlier run would have left them. They also shift pump numbers: with old rows
  // present, pump 0 of the next run belongs to the disposal and not to day 0.
  static void FillOldResults(int count) {
    TLogData rec;
    rec.sObjectName = u"old";
    for (int i = 0; i < count; ++i) g_LogDataList.Add(rec);
  }

  // The finish actions as the last four calls.
  void ExpectFinishedWith(std::size_t rows, const std::string& elapsed = "") {
    // The iterator below steps back four calls from the end, which is valid only with at least
    // four calls. A failed assertion here leaves this helper only, and the calling test goes on.
    ASSERT_GE(window.calls.size(), 4u);
    const auto last = window.calls.end() - 4;
    EXPECT_TRUE(last[0].starts_with("status:查询已完成 用时:")) << last[0];
    EXPECT_TRUE(last[0].ends_with("毫秒")) << last[0];
    // The exact time is compared only when the caller gives one; otherwise the prefix and suffix
    // tests above have to do.
    if (!elapsed.empty()) {
      EXPECT_EQ(last[0], "status:查询已完成 用时:" + elapsed + "毫秒");
    }
    EXPECT_EQ(last[1], "caption:开始查询");
    EXPECT_EQ(last[2], "count:" + std::to_string(rows));
    EXPECT_EQ(last[3], "panel:0");
    // The rows stay available after the run, while the running flag, the active state and the file
    // list must be reset. Tests of stopped and failed runs use this helper too, as those runs go
    // through the same finish actions.
    EXPECT_EQ(g_LogDataList.Count(), rows);
    EXPECT_FALSE(g_boQuerying);
    EXPECT_FALSE(QueryRunActive());
    EXPECT_TRUE(g_DirFileList.empty());
  }

  int Count(const std::string& call) const {
    int n = 0;
    // Each comparison gives 0 or 1, so the sum is the number of calls equal to the whole text.
    // Prefixes do not count here.
    for (const std::string& c : window.calls) n += c == call;
    return n;
  }

  TempDir tmp;
  FakeWindow window;
};

TEST_F(QueryRunTest, ValidationTable) {
  const std::string base = tmp.Path().string();
  tmp.Write("plain-file", "x");
  enum Checks { kAll, kNone, kOnlyAll, kOnlyOne };
  // The rows also fix the order of the checks: folder, first condition, second condition, actions.
  // The first row has a missing folder and no action checked and reports the folder; a row with
  // both condition texts empty reports the first field. Kinds 0 and -1 need no text, while the
  // unknown kinds 7 and 9 do and get the general message.
  const struct {
    std::string baseDir;
    TCondKind kind1;
    std::u16string text1;
    TCondKind kind2;
    std::u16string text2;
    Checks checks;
    std::string message;  // empty: the run starts
    std::string focus;
    std::string storedBase;
    // True once both conditions have passed, even if the run is then refused because no action is
    // checked. When false, the global list must still have every action checked, as the reset left
    // it.
    bool checksCopied;
  } cases[] = {
      {base + kSep + "missing", 0, u"", 0, u"", kNone, "日记目录设置错误！！！", "EditBaseDir",
       base + kSep + "missing" + kSep, false},
      {" \t" + base + kSep + "missing  ", 0, u"", 0, u"", kAll, "日记目录设置错误！！！",
       "EditBaseDir", base + kSep + "missing" + kSep, false},
      {base + kSep + "plain-file", 0, u"", 0, u"", kAll, "日记目录设置错误！！！", "EditBaseDir",
       base + kSep + "plain-file" + kSep, false},
      {"", 1, u"", 0, u"", kNone, "请输入查询的人物名称 ！！！", "EditSearch", kSep, false},
      {"  ", 2, u" \t ", 0, u"", kNone, "请输入查询的物品名称 ！！！", "EditSearch", kSep, false},
      {base, 3, u"", 0, u"", kAll, "请输入查询的物品ID ！！！", "EditSearch", base + kSep, false},
      {base, 4, u"", 0, u"", kAll, "请输入查询的交易对象 ！！！", "EditSearch", base + kSep, false},
      {base, 5, u"", 0, u"", kAll, "请输入查询的地图名称 ！！！", "EditSearch", base + kSep, false},
      {base, 7, u"", 0, u"", kAll, "请输入查询条件 ！！！", "EditSearch", base + kSep, false},
      {base, 1, u"", 2, u"", kAll, "请输入查询的人物名称 ！！！", "EditSearch", base + kSep, false},
      {base, 0, u"x", 3, u"  ", kNone, "请输入查询的物品ID ！！！", "EditSearch2", base + kSep,
       false},
      {base, -1, u"", 9, u"", kAll, "请输入查询条件 ！！！", "EditSearch2", base + kSep, false},
      {base + kSep, 0, u"", 0, u"", kNone, "请选择查询动作 ！！！", "CheckListBox", base + kSep,
       true},
      {base + kSep, 0, u"text", -1, u"", kAll, "", "", base + kSep, true},
      {base, 2, u"sword", 0, u"", kOnlyAll, "", "", base + kSep, true},
      {base, 0, u"", 5, u"map", kOnlyOne, "", "", base + kSep, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baseDir + " / " + std::to_string(c.kind1) + " / " + std::to_string(c.kind2) +
                 " / " + c.message);
    // Without the reset, the folder, the checks and the rows of the previous case would carry over
    // and hide a value that this case failed to set.
    ResetQueryGlobals();
    g_boStopQuery = true;  // left from an earlier stopped run
    FillOldResults(2);
    FakeWindow w;
    w.baseDirText = platform::FromUtf8(c.baseDir);
    w.kind[0] = c.kind1;
    w.text[0] = c.text1;
    w.kind[1] = c.kind2;
    w.text[1] = c.text2;
    w.begin = w.end = Day(2015, 6, 1);
    for (int i = 0; i < kCmdCount; ++i) {
      w.checks[i] =
          c.checks == kAll || (c.checks == kOnlyAll && i == 0) || (c.checks == kOnlyOne && i == 5);
    }

    ButtonStartClick(w);

    EXPECT_EQ(platform::ToUtf8(g_sBaseDir), c.storedBase);
    for (int i = 0; i < kCmdCount; ++i) {
      EXPECT_EQ(g_CmdList[i].Check, c.checksCopied ? w.checks[i] : true) << i;
    }
    EXPECT_FALSE(g_boQuerying);
    if (!c.message.empty()) {
      // Comparing the whole call list shows that a refused click does nothing but prompt and move
      // the focus: no caption change, no progress and no pump.
      EXPECT_EQ(w.calls, (std::vector<std::string>{"prompt:" + c.message, "focus:" + c.focus}));
      // A refused click must leave the earlier run's stop flag and its two rows as they were. Only
      // an accepted one clears them, as the other branch checks.
      EXPECT_TRUE(g_boStopQuery);
      EXPECT_EQ(g_LogDataList.Count(), 2u);
    } else {
      ASSERT_FALSE(w.calls.empty());
      EXPECT_EQ(w.calls.front(), "caption:停止查询");
      EXPECT_EQ(w.calls.back(), "panel:0");
      EXPECT_FALSE(g_boStopQuery);
      EXPECT_EQ(g_LogDataList.Count(), 0u);
    }
  }
}

TEST_F(QueryRunTest, CallSequenceOfOneRun) {
  tmp.Write("2015-06-01/Log-b.txt", LogLine(1, "b0") + LogLine(1, "b1"));
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "a0"));
  FillOldResults(1);
  g_SelectedItem = 5;
  // Seven pumps follow, each adding 5 ticks. The disposal pump comes before the start tick is
  // taken, which gives 1005, and the remaining six make the 30 milliseconds in the final status.
  window.EveryPump([](int) { g_fakeTick += 5; });

  Click();

  const std::string dir = PathOf("2015-06-01/");
  const std::vector<std::string> expected = {
      "caption:停止查询",
      "status:",
      "count:0",
      "pump",  // disposal of the old record 0
      "panel:1",
      "pos1:0",
      "max1:1",
      "pos1:1",
      "pump",  // day 0
      "status:正在搜索：" + dir + "Log-a.txt",
      "status:正在搜索：" + dir + "Log-b.txt",
      "pump",  // scan, after its second entry
      "pump",  // group 0
      "pos2:0",
      "max2:2",
      "pos2:1",
      "pump",  // file 0
      "status:正在查询:" + dir + "Log-a.txt",
      "pump",  // line 0
      "pos2:2",
      "status:正在查询:" + dir + "Log-b.txt",
      "pump",  // line 0
      "status:查询已完成 用时:30毫秒",
      "caption:开始查询",
      "count:3",
      "panel:0",
  };
  EXPECT_EQ(window.calls, expected);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a0", "b0", "b1"}));
  EXPECT_EQ(g_dwStartTick, 1005u);
  // The selection must be dropped with the old rows, as an index such as 5 would point past the
  // end of the three new ones.
  EXPECT_FALSE(g_SelectedItem);
  EXPECT_FALSE(g_boStopQuery);
  EXPECT_FALSE(g_boQuerying);
  EXPECT_TRUE(g_DirFileList.empty());
}

TEST_F(QueryRunTest, LinePumpsEveryFiveHundredLines) {
  const struct {
    int lines;
    int pumps;
  } cases[] = {{1, 1}, {499, 1}, {500, 1}, {501, 2}, {1000, 2}, {1001, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ResetQueryGlobals();
    window.calls.clear();
    tmp.Write("2015-06-01/Log-1.txt", ManyLines(c.lines));
    Click();
    const std::size_t loaded = window.IndexOf("status:正在查询:" + PathOf("2015-06-01/Log-1.txt"));
    // IndexOf gives the size of the list when nothing matches, so this test keeps a missing status
    // from passing as an empty range with no pumps.
    ASSERT_LT(loaded, window.calls.size());
    EXPECT_EQ(window.PumpsBetween(loaded, window.calls.size()), c.pumps);
    EXPECT_EQ(g_LogDataList.Count(), static_cast<std::size_t>(c.lines));
  }
}

TEST_F(QueryRunTest, FilePumpsEveryHundredFilesAndScanPumpsPerEntry) {
  for (int i = 0; i < 101; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "2015-06-01/Log-%03d.txt", i);
    tmp.Write(name, "");  // empty files: no line pumps
  }
  Click();
  const std::size_t dayStart = window.IndexOf("pos1:1");
  const std::size_t groupStart = window.IndexOf("max2:101");
  ASSERT_LT(groupStart, window.calls.size());
  // The scan pumps from its second entry on, which makes 100 pumps for 101 files. The pumps of day
  // 0 and of the group come before and after them.
  EXPECT_EQ(window.PumpsBetween(dayStart, groupStart), 1 + 100 + 1);   // day, scan, group
  EXPECT_EQ(window.PumpsBetween(groupStart, window.calls.size()), 2);  // files 0 and 100
  std::vector<std::string> positions;
  for (int i = 0; i <= 101; ++i) positions.push_back("pos2:" + std::to_string(i));
  EXPECT_EQ(window.CallsStartingWith("pos2:"), positions);
  // An empty file is still opened and announced, although it gives no lines and so no line pumps.
  EXPECT_EQ(window.CallsStartingWith("status:正在查询:").size(), 101u);
  ExpectFinishedWith(0);
}

TEST_F(QueryRunTest, DayLoopOverMissingFolders) {
  // Both ends belong to the range, so a distance of 200 days makes 201 days to search.
  window.end = window.begin + std::chrono::days(200);
  Click();
  std::vector<std::string> positions = {"pos1:0"};
  for (int d = 1; d <= 201; ++d) positions.push_back("pos1:" + std::to_string(d));
  EXPECT_EQ(window.CallsStartingWith("pos1:"), positions);
  EXPECT_EQ(window.CallsStartingWith("max1:"), std::vector<std::string>{"max1:201"});
  EXPECT_EQ(window.pumps, 3);                                 // days 0, 100 and 200
  EXPECT_EQ(window.CallsStartingWith("status:").size(), 2u);  // the empty one and the final one
  // The begin date is read once to count the days and once more for each day. This is what lets a
  // date changed during a run move the remaining days.
  EXPECT_EQ(window.beginReads, 1 + 201);
  ExpectFinishedWith(0);
}

TEST_F(QueryRunTest, ResultsInOrderOfDayFileAndLineSkippingMissingDays) {
  // Log-b is written before Log-a on purpose: the result must follow the file names and not the
  // order in which the files were made.
  tmp.Write("2015-06-01/Log-b.txt", LogLine(1, "b0") + LogLine(1, "b1"));
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "a0") + LogLine(1, "a1"));
  tmp.Write("2015-06-03/Log-a.txt", LogLine(1, "c0"));
  tmp.Write("2015-06-04/Log-a.txt", LogLine(1, "beyond the end"));
  window.end = Day(2015, 6, 3);
  Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a0", "a1", "b0", "b1", "c0"}));
  EXPECT_EQ(window.CallsStartingWith("max1:"), std::vector<std::string>{"max1:3"});
  // The missing day 2 advances the bar and does nothing else.
  const std::size_t day2 = window.IndexOf("pos1:2");
  const std::size_t day3 = window.IndexOf("pos1:3");
  // With two adjacent calls there is no room for a scan, a group or a pump. Day 2 has no pump of
  // its own because days pump only every hundredth time.
  EXPECT_EQ(day3, day2 + 1);
  ExpectFinishedWith(5);
}

TEST_F(QueryRunTest, EndBeforeBeginSearchesTheBeginDayOnly) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "first"));
  tmp.Write("2015-06-03/Log-a.txt", LogLine(1, "third"));
  // The day count does not go below 0 for a reversed range, so one day remains, and it is the
  // begin date, June 3.
  window.begin = Day(2015, 6, 3);
  window.end = Day(2015, 6, 1);
  Click();
  EXPECT_EQ(window.CallsStartingWith("max1:"), std::vector<std::string>{"max1:1"});
  EXPECT_EQ(window.CallsStartingWith("pos1:"), (std::vector<std::string>{"pos1:0", "pos1:1"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"third"});
}

TEST_F(QueryRunTest, FiltersFixedAtValidation) {
  // Only the first line passes everything. The line for alan has code 2, Bob, carla and mara do
  // not contain the letters al, and carla's map fails as well. The spaces around AL must be
  // trimmed and its case ignored for Alice to match.
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "Alice") + LogLine(2, "alan") + LogLine(1, "Bob") +
                                        LogLine(1, "carla", "d", "x") +
                                        LogLine(1, "mara", "d", "mapX"));
  window.kind[0] = ckCharName;
  window.text[0] = u"  AL ";
  window.kind[1] = ckMapName;
  window.text[1] = u"map";
  for (int i = 0; i < kCmdCount; ++i) window.checks[i] = i == 2;  // code 1 only
  // Input changes during the run have no effect on it.
  window.AtPump(0, [this] {
    window.text[0] = u"Bob";
    window.kind[1] = ckNone;
    for (bool& c : window.checks) c = true;
  });
  Click();
  EXPECT_EQ(Names(), std::vector<std::string>{"Alice"});
}

TEST_F(QueryRunTest, ConditionsLookOnlyAtTheirFields) {
  // name, other party, map, item; field 0 and the date hold decoys.
  const auto line = [](std::string_view name, std::string_view other, std::string_view map,
                       std::string_view item, std::string_view id = "7") {
    return "sword\tx\tx\t1\t" + std::string(map) + "\t1\t2\t" + std::string(name) + "\t" +
           std::string(item) + "\t" + std::string(id) + "\t0\t" + std::string(other) +
           "\tsword Caf\xA8\xA6\r\n";  // \xA8\xA6 is é in code page 936
  };
  tmp.Write("2015-06-01/Log-a.txt",
            line("Ann", "bob", "town", "axe") + line("ann2", "zed", "Sword Hill", "bow", "0x7") +
                line("joe", "ANNA", "sea", "Long Sword") + line("x\xA8\xA6", "y", "m", "i"));
  const struct {
    TCondKind kind1;
    std::u16string text1;
    TCondKind kind2;
    std::u16string text2;
    std::vector<std::string> names;
  } cases[] = {
      {ckCharName, u"ann", ckNone, u"", {"Ann", "ann2", "joe"}},  // either name field
      {ckObjectName, u"ZED", ckNone, u"", {"ann2"}},
      {ckItemName, u"sword", ckNone, u"", {"joe"}},  // not field 0, not the date
      {ckMapName, u"sword", ckNone, u"", {"ann2"}},
      {ckItemName, u"caf", ckNone, u"", {}},
      {ckCharName, u"X\u00C9", ckNone, u"", {"x\xC3\xA9"}},  // é matches É
      {ckCharName, u"ann", ckItemName, u"BOW", {"ann2"}},
      {ckCharName, u"ann\tbob", ckNone, u"", {}},  // across two fields is no match
      {ckItemId, u"7", ckNone, u"", {"Ann", "ann2", "joe", "x\xC3\xA9"}},
      {9, u"nothing like it", ckMapName, u"SEA", {"joe"}},
  };
  // The row with kind 9 shows that an unknown kind with a text filters nothing, so its second
  // condition alone picks joe. Two known kinds must both hold: ann fits three lines, and BOW
  // leaves ann2.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text1) + " / " + platform::ToUtf8(c.text2));
    ResetQueryGlobals();
    window.kind[0] = c.kind1;
    window.text[0] = c.text1;
    window.kind[1] = c.kind2;
    window.text[1] = c.text2;
    Click();
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(QueryRunTest, ItemIdConditionInEveryNumberForm) {
  // The item number is compared as a number and not as text, so 000123, 0x7B, $7b and X7B all
  // equal 123, while 1234 does not match although it contains 123. The value wraps at 32 bits:
  // $FFFFFF85 is 4294967173, and minus 4294967296 that is -123. The literal with the NUL is split
  // because \03 would be read as a single octal escape, and its length is given because the text
  // would otherwise end at the NUL.
  const auto line = [](std::string_view name, std::string_view id) {
    return "1\t2\t3\t1\tmap\t1\t2\t" + std::string(name) + "\titem\t" + std::string(id) +
           "\t0\tother\tdate\r\n";
  };
  // clang-format off
  tmp.Write("2015-06-01/Log-a.txt",
            line("dec", "123") + line("zeros", "000123") + line("spaces", "  +123") +
                line("hex", "0x7B") + line("dollar", "$7b") + line("X", "X7B") +
                line("neg", "-123") + line("negHex", "-$7B") + line("word", "abc") +
                line("longer", "1234") + line("wrapped", "$FFFFFF85") + line("123", "5") +
                line("nul", std::string_view("12\0" "3", 4)) + "1\t2\t3\t1\tshort\r\n");
  // clang-format on
  const struct {
    std::u16string text;
    std::vector<std::string> names;
  } cases[] = {
      {u"123", {"dec", "zeros", "spaces", "hex", "dollar", "X"}},
      {u" $7B ", {"dec", "zeros", "spaces", "hex", "dollar", "X"}},
      {u"-123", {"neg", "negHex", "wrapped"}},
      {u"0", {"word", ""}},  // a field that is no number, and the unreached field, give 0
      {u"99", {}},
      {u"12", {"nul"}},  // the field ends before a NUL
  };
  // The condition is placed second, with none in the first place, so this also covers the second
  // pair of inputs on its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    ResetQueryGlobals();
    window.kind[0] = ckNone;
    window.kind[1] = ckItemId;
    window.text[1] = c.text;
    Click();
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(QueryRunTest, ActionSelectionInEveryCodeForm) {
  // Codes accept leading spaces and hexadecimal forms, as item numbers do, but a trailing space
  // makes the field unusable: "111 " is not selected by code 111.
  const auto line = [](std::string_view name, std::string_view act) {
    return "1\t2\t3\t" + std::string(act) + "\tmap\t1\t2\t" + std::string(name) +
           "\titem\t5\t0\tother\tdate\r\n";
  };
  tmp.Write("2015-06-01/Log-a.txt", line("dec", "111") + line("spaces", "  111") +
                                        line("hex", "$6F") + line("hex0x", "0x6f") +
                                        line("seven", "7") + line("neg", "-111") +
                                        line("word", "abc") + line("trailing", "111 ") +
                                        line("emptyAct", "") + line("unknown", "17") + "short\r\n");
  const struct {
    // With all actions selected, the lines with -111, abc, "111 " and an empty code still give a
    // row each, but with an empty name. The code 17 keeps its name, so a usable number is enough
    // for the rest of the line to be read.
    std::vector<int> checked;  // indices of g_CmdList
    std::vector<std::string> names;
  } cases[] = {
      {{35}, {"dec", "spaces", "hex", "hex0x"}},  // code 111
      {{8, 35}, {"dec", "spaces", "hex", "hex0x", "seven"}},
      {{1}, {}},
      // With "全部动作" every line passes, also those without a code.
      {{0}, {"dec", "spaces", "hex", "hex0x", "seven", "", "", "", "", "unknown", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked.back());
    ResetQueryGlobals();
    // The window outlives the cases, so the checks of the previous case must be cleared before the
    // new ones are set.
    for (bool& check : window.checks) check = false;
    for (int index : c.checked) window.checks[index] = true;
    Click();
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(QueryRunTest, RunDisposesOldResultsWithPumpsEveryHundred) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "new"));
  // 201 is the smallest count that reaches a third pump, at record 200.
  FillOldResults(201);
  Click();
  const std::size_t start = window.IndexOf("count:0");
  const std::size_t setup = window.IndexOf("panel:1");
  EXPECT_EQ(window.PumpsBetween(start, setup), 3);  // records 0, 100 and 200
  EXPECT_EQ(Names(), std::vector<std::string>{"new"});

  Click();  // a second run replaces the results instead of adding to them
  EXPECT_EQ(Names(), std::vector<std::string>{"new"});
}

TEST_F(QueryRunTest, StopDuringDisposal) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "never read"));
  FillOldResults(150);
  // The click comes at record 0 of the disposal, when the run is active but has not searched
  // anything yet. The stop takes effect only after the remaining records are gone, so no
  // half-emptied list is left.
  window.AtPump(0, [this] { Click(); });
  Click();
  EXPECT_EQ(window.pumps, 2);  // the disposal completes: records 0 and 100
  // An index equal to the size of the list means that the call was never made.
  EXPECT_EQ(window.IndexOf("pos1:1"), window.calls.size());  // no day searched
  EXPECT_TRUE(g_boStopQuery);
  ExpectFinishedWith(0);
}

TEST_F(QueryRunTest, StopDuringScanAndSecondClickWhileStoppingIgnored) {
  for (const char* name : {"Log-1.txt", "Log-2.txt", "Log-3.txt"}) {
    tmp.Write(std::string("2015-06-01/") + name, LogLine(1, name));
  }
  tmp.Write("2015-06-02/Log-1.txt", LogLine(1, "next day"));
  window.end = Day(2015, 6, 2);
  // There are no old rows, so pump 0 is the one of day 0 and this is the first pump of the scan.
  // Log-3 is then never listed, which gives two search statuses. The flag for querying drops at
  // once, while the run stays active until its finish actions are done.
  window.AtPump(1, [this] {  // the scan's pump after its second entry
    Click();
    EXPECT_TRUE(g_boStopQuery);
    EXPECT_FALSE(g_boQuerying);
    EXPECT_TRUE(QueryRunActive());
  });
  // Clicks that arrive while the run winds down must neither start a second run inside it nor read
  // the inputs. The changed folder would show in the stored base, and a second start in the number
  // of stop captions.
  window.AtPump(2, [this] {  // the group pump: the run is Stopping
    window.baseDirText = u"/somewhere/else";
    Click();
    Click();
  });
  Click();
  EXPECT_EQ(window.pumps, 3);
  EXPECT_EQ(window.CallsStartingWith("status:正在搜索：").size(), 2u);
  EXPECT_TRUE(window.CallsStartingWith("status:正在查询:").empty());
  EXPECT_TRUE(window.CallsStartingWith("pos2:").empty());
  EXPECT_EQ(Count("caption:停止查询"), 1);
  EXPECT_EQ(Count("pos1:2"), 0);
  EXPECT_EQ(platform::ToUtf8(g_sBaseDir), tmp.Path().string() + kSep);
  EXPECT_TRUE(g_boStopQuery);
  ExpectFinishedWith(0);
}

TEST_F(QueryRunTest, StopInTheMiddleOfAFileKeepsTheRecordsFound) {
  tmp.Write("2015-06-01/Log-a.txt", ManyLines(1200));
  tmp.Write("2015-06-01/Log-b.txt", LogLine(1, "second file"));
  tmp.Write("2015-06-02/Log-a.txt", LogLine(1, "next day"));
  window.end = Day(2015, 6, 2);
  window.EveryPump([this](int) {
    if (g_LogDataList.Count() == 500) Click();  // the pump of line 500
  });
  Click();
  // The line of the pump that saw the stop is not parsed: a parse cut short
  // would add a record that no line holds.
  ASSERT_EQ(g_LogDataList.Count(), 500u);
  EXPECT_EQ(Names().back(), "n499");
  EXPECT_EQ(Count("status:正在查询:" + PathOf("2015-06-01/Log-b.txt")), 0);
  EXPECT_EQ(window.CallsStartingWith("pos2:").back(), "pos2:2");  // set before the stop test
  EXPECT_EQ(Count("pos1:2"), 0);
  ExpectFinishedWith(500);
}

TEST_F(QueryRunTest, BeginDateChangedDuringRunMovesTheRemainingDays) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "d1"));
  tmp.Write("2015-06-02/Log-a.txt", LogLine(1, "d2"));
  tmp.Write("2015-06-03/Log-a.txt", LogLine(1, "d3"));
  tmp.Write("2015-06-11/Log-a.txt", LogLine(1, "d11"));
  tmp.Write("2015-06-12/Log-a.txt", LogLine(1, "d12"));
  tmp.Write("2015-06-13/Log-a.txt", LogLine(1, "d13"));
  window.end = Day(2015, 6, 3);
  bool moved = false;
  window.EveryPump([&](int) {
    if (!moved && g_LogDataList.Count() == 0 &&
        !window.CallsStartingWith("status:正在查询:").empty()) {
      window.begin = Day(2015, 6, 11);
      window.end = Day(2015, 6, 30);  // the end date has no effect any more
      moved = true;
    }
  });
  Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"d1", "d12", "d13"}));
  EXPECT_EQ(window.CallsStartingWith("max1:"), std::vector<std::string>{"max1:3"});
}

TEST_F(QueryRunTest, FileRemovedAfterTheScanIsSkippedSilently) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "a"));
  tmp.Write("2015-06-01/Log-b.txt", LogLine(1, "b"));
  // Pump 1 follows the second entry, so both names are already in the file list when Log-a
  // disappears. The bar still advances for it, but no status names it.
  window.AtPump(1, [this] { std::filesystem::remove(PathOf("2015-06-01/Log-a.txt")); });
  Click();
  EXPECT_EQ(Names(), std::vector<std::string>{"b"});
  EXPECT_EQ(window.CallsStartingWith("status:正在查询:"),
            std::vector<std::string>{"status:正在查询:" + PathOf("2015-06-01/Log-b.txt")});
  EXPECT_EQ(window.CallsStartingWith("pos2:"),
            (std::vector<std::string>{"pos2:0", "pos2:1", "pos2:2"}));
}

TEST_F(QueryRunTest, AReadErrorEndsTheRunWithAnErrorNamingTheFile) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "a"));
  tmp.Write("2015-06-01/Log-b.txt", ManyLines(3, "b"));
  // At the first line pump of Log-a, which is read whole by then: Log-b fails.
  window.AtPump(4, [] { platform::SetReadFailureForTesting(0, EIO); });
  try {
    Click();
    ADD_FAILURE() << "no error";
  } catch (const platform::FileReadError& e) {
    EXPECT_EQ(std::string(e.what()), "无法读取文件“" + PathOf("2015-06-01/Log-b.txt") + "”：" +
                                         platform::SystemErrorText(EIO));
  }
  // The injected failure is global state and must be removed, or later reads could fail in tests
  // that do not expect it.
  platform::SetReadFailureForTesting(0, 0);
  // The error leaves through the finish actions, and the row already found in Log-a is kept.
  ExpectFinishedWith(1);
}

// Several chunks: every line once, in order, as the whole-file reader gives
// them, and nothing after the empty line.
TEST_F(QueryRunTest, FileLargerThanAChunkGivesTheReadersLines) {
  const int count = 200000;
  std::string file = ManyLines(count);
  ASSERT_GT(file.size(), 2 * platform::FileChunks::kDefaultChunkSize);
  file += "\r\n" + LogLine(1, "after-the-empty-line");
  const std::string path = tmp.Write("2015-06-01/Log-big.txt", file);
  // The whole-file reader serves as the reference: it stops at the empty line, so its count equals
  // the number of generated lines and leaves out the one behind them.
  TLineList lines;
  LoadLogFile(path, lines);
  ASSERT_EQ(lines.Count(), static_cast<std::size_t>(count));

  Click();
  ASSERT_EQ(g_LogDataList.Count(), lines.Count());
  // Every 997th row is enough to show a line lost or doubled at a chunk border, since all later
  // rows would shift. The last sampled index is 199400, so the final row is compared separately.
  for (std::size_t i = 0; i < lines.Count(); i += 997) {
    EXPECT_EQ(g_LogDataList.View(i).sObjectName, u"n" + IntToText(static_cast<int>(i))) << i;
  }
  EXPECT_EQ(g_LogDataList.View(lines.Count() - 1).sObjectName, u"n" + IntToText(count - 1));
}

// Records the names of the rows a run hands over.
class RecordingSink : public IRowSink {
 public:
  // Receives the undecoded bytes of a line and decodes and parses them itself. The name is stored
  // as a string of its own because the buffer and the record are reused for the next line.
  void TakeLine(std::string_view line) override {
    ParseLogLine(TrimView(platform::DecodeAnsiInto(line, units_)), rec_);
    names.push_back(platform::ToUtf8(rec_.sObjectName));
    if (names.size() == failAt) throw std::runtime_error("sink failed");
  }
  std::vector<std::string> names;
  // Compared after the name is added, so the row that throws is recorded too: with 1000, names
  // ends with 1000 entries. The size is at least 1 by then, so 0 never matches.
  std::size_t failAt = 0;  // the row that throws, 0 for none

 private:
  platform::TDecodeBuffer units_;
  TLogDataView rec_;
};

// With a sink, every row goes to it in order, through each path of the walk
// (every line kept, lines accepted on their bytes, lines parsed), and none
// to the list: the rows of the same run without one.
TEST_F(QueryRunTest, ASinkTakesTheRowsInsteadOfTheList) {
  const std::string n = "n";
  const std::string zhang = "\xD5\xC5";  // 张
  std::string big;
  // Every third line has code 2 and every fiftieth a name in non-ASCII bytes, so each filter below
  // keeps some rows and drops others over several chunks.
  for (int i = 0; i < 30000; ++i) {
    big += LogLine(i % 3 == 0 ? 2 : 1, (i % 50 == 0 ? zhang : n) + std::to_string(i));
  }
  ASSERT_GT(big.size(), 3 * platform::FileChunks::kDefaultChunkSize);
  tmp.Write("2015-06-01/Log-a.txt", big);
  tmp.Write("2015-06-01/Log-b.txt", "");
  tmp.Write("2015-06-01/Log-c.txt", LogLine(1, "c0") + LogLine(2, zhang) + "  \r\n");
  tmp.Write("2015-06-02/Log-a.txt", LogLine(1, "n7x"));
  window.end = Day(2015, 6, 2);
  const struct {
    const char* label;
    int action;  // the one action checked, or -1 for all
    std::u16string name;
  } cases[] = {
      {"every line", -1, u""},
      {"on the bytes", 1, u""},
      {"parsed", -1, u"张"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (int i = 0; i < kCmdCount; ++i)
      window.checks[i] = c.action < 0 || g_CmdList[i].Cmd == c.action;
    window.kind[0] = c.name.empty() ? ckNone : ckCharName;
    window.text[0] = c.name;
    Click();
    // The run without a sink supplies the expected rows. The smallest case, by name, keeps 600
    // rows of the big file and one of Log-c, so the check for more than 500 proves that no case
    // compares near-empty results.
    const std::vector<std::string> expected = Names();
    ASSERT_GT(expected.size(), 500u);

    RecordingSink sink;
    window.calls.clear();
    ButtonStartClick(window, &sink);
    EXPECT_EQ(sink.names, expected);
    // Rows given to a sink are not counted in the window, and the list is empty because this run
    // disposed of the rows of the one before.
    ExpectFinishedWith(0);
  }
}

// A sink that fails ends the run as any failure inside it does.
TEST_F(QueryRunTest, AFailingSinkEndsTheRun) {
  tmp.Write("2015-06-01/Log-a.txt", ManyLines(3000));
  RecordingSink sink;
  sink.failAt = 1000;
  EXPECT_THROW(ButtonStartClick(window, &sink), std::runtime_error);
  // Nothing may be delivered after the throw: the file has 3000 lines, and the sink saw exactly
  // 1000.
  EXPECT_EQ(sink.names.size(), 1000u);
  EXPECT_EQ(g_LogDataList.Count(), 0u);
  EXPECT_FALSE(QueryRunActive());
  EXPECT_FALSE(g_boQuerying);
}

// Bytes that are no UTF-8 in the base's name: the text form leads back to
// the same folder.
TEST_F(QueryRunTest, BaseFolderWhoseNameIsNoUtf8) {
#ifdef _WIN32
  // Windows names are UTF-16, so no name has bytes that are no UTF-8; the
  // counterpart is a name with an unpaired surrogate.
  const std::wstring folder = tmp.Path().wstring() + L"\\\xD800x";
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    GTEST_SKIP() << "this file system takes no unpaired surrogate in a name";
  }
  const std::u16string text(folder.begin(), folder.end());
  const std::string base = platform::TextToPath(text).Bytes();
  ASSERT_TRUE(CreateDirectoryW((folder + L"\\2015-06-01").c_str(), nullptr));
  const HANDLE file = CreateFileW((folder + L"\\2015-06-01\\Log-1.txt").c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string line = LogLine(1, "found");
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  EXPECT_EQ(platform::PathToText(base), text);
#else
  const std::string base = tmp / "\xff\xfe\xB1\xC8";
  tmp.Write("\xff\xfe\xB1\xC8/2015-06-01/Log-1.txt", LogLine(1, "found"));
#endif
  window.baseDirText = platform::PathToText(base);
  Click();
  EXPECT_EQ(Names(), std::vector<std::string>{"found"});
  // Compares native paths and not texts, because the stored text must lead to the very folder that
  // was given, with the separator added.
  EXPECT_EQ(platform::TextToPath(g_sBaseDir), platform::NativePath(base + kSep));
}

#ifndef _WIN32
// A base of `length` bytes below the temporary folder.
std::string LongBase(const TempDir& tmp, std::size_t length) {
  // Adds components of at most 200 bytes, short enough for the usual limit of 255 bytes for one
  // name. The separator is added first and counts towards the length: from 3890 to 3900 bytes it
  // adds one slash and nine letters.
  std::string base = tmp.Path().string();
  while (base.size() < length) {
    base.push_back('/');
    base.append(std::min<std::size_t>(200, length - base.size()), 'd');
  }
  std::filesystem::create_directories(base);
  return base;
}

// Writes `bytes` to `name` in the folder `dir`, made inside `base` if need be,
// one step at a time so that no full path is ever named.
void WriteBelow(const std::string& base, const char* dir, const std::string& name,
                const std::string& bytes) {
  const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(baseFd, 0);
  // The result is not tested because the openat below fails if the folder is not there, whereas a
  // folder that already exists is no error.
  mkdirat(baseFd, dir, 0700);
  const int dayFd = openat(baseFd, dir, O_RDONLY | O_DIRECTORY);
  close(baseFd);
  ASSERT_GE(dayFd, 0);
  const int fd = openat(dayFd, name.c_str(), O_WRONLY | O_CREAT, 0600);
  // Closed before the assertion, as a failed one returns from the function at once and would leave
  // the folder open.
  close(dayFd);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}
#endif

// Log files and day folders whose full paths are longer than the system takes
// for one path (4096 bytes) are read with an absolute base as with a relative one.
TEST_F(QueryRunTest, FullPathsBeyondTheSystemLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux's 4096-byte limit; paths beyond MAX_PATH on Windows are read in "
                  "FileChunks.OpensInAFolderWhosePathIsTooLongToName";
#else
  // The first case has a day folder of 3911 bytes, which can still be named, and a file path of
  // 4160. In the second the folder itself has 4101 bytes. Both bases stay below 4096, so they can
  // be created and opened by their full path.
  const struct {
    std::size_t baseLength;
    std::size_t nameLength;
  } cases[] = {
      {3900, 240},  // the file's full path is too long
      {4090, 20},   // the day folder's as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baseLength);
    ResetQueryGlobals();
    TempDir tree;
    const std::string base = LongBase(tree, c.baseLength);
    const std::string name = "Log-" + std::string(c.nameLength, 'n') + ".txt";
    WriteBelow(base, "2015-06-01", name, LogLine(1, "deep"));
    ASSERT_GT(base.size() + std::string("/2015-06-01/").size() + name.size(), 4096u);
    window.calls.clear();
    window.baseDirText = platform::PathToText(base);
    Click();
    EXPECT_EQ(Names(), std::vector<std::string>{"deep"});
    ExpectFinishedWith(1);
  }
#endif
}

TEST_F(QueryRunTest, ElapsedTimeSurvivesATickWrap) {
  g_fakeTick = 0xFFFFFFF0u;
  // The start tick is taken before pump 0 as there are no old rows. The unsigned difference 0x10 -
  // 0xFFFFFFF0 wraps to 0x20, which is 32.
  window.AtPump(0, [] { g_fakeTick = 0x10; });
  Click();
  EXPECT_EQ(g_dwStartTick, 0xFFFFFFF0u);
  ExpectFinishedWith(0, "32");
}

TEST_F(QueryRunTest, ExceptionInsideTheRunStillFinishes) {
  tmp.Write("2015-06-01/Log-a.txt", ManyLines(1200));
  window.EveryPump([](int) {
    if (g_LogDataList.Count() == 500) throw std::runtime_error("out of memory");
  });
  EXPECT_THROW(Click(), std::runtime_error);
  ExpectFinishedWith(500);

  // Removes the hook; otherwise the next run would throw again at 500 rows.
  window.EveryPump(nullptr);
  window.calls.clear();
  Click();  // the next run starts normally
  EXPECT_EQ(window.calls.front(), "caption:停止查询");
  ExpectFinishedWith(1200);
}

TEST_F(QueryRunTest, ExceptionDuringDisposalLeavesNoDisposedRecords) {
  FillOldResults(150);
  // Fails at the first of 150 records. The list must still end up empty, as a half-disposed list
  // would show rows that are no longer valid. The clock never moves, so the reported time must be
  // 0 even though the search never began.
  window.AtPump(0, [] { throw std::runtime_error("failed"); });
  EXPECT_THROW(Click(), std::runtime_error);
  ExpectFinishedWith(0, "0");
}

// A window that fails while the finish actions set the caption.
class FailingFinishWindow : public FakeWindow {
 public:
  void SetStartCaption(std::u16string_view caption) override {
    FakeWindow::SetStartCaption(caption);
    // The call is recorded before the throw, and the caption set at the start of a run passes, so
    // only the finish actions fail.
    if (caption == u"开始查询") throw std::runtime_error("window gone");
  }
};

TEST_F(QueryRunTest, FailureInTheFinishActionsStillLeavesTheRun) {
  tmp.Write("2015-06-01/Log-a.txt", LogLine(1, "a"));
  FailingFinishWindow failing;
  failing.baseDirText = window.baseDirText;
  failing.begin = failing.end = window.begin;
  EXPECT_THROW(ButtonStartClick(failing), std::runtime_error);
  // Even with the finish actions cut short, the state must be reset, or each later click would be
  // taken for a click on a run that no longer exists.
  EXPECT_FALSE(g_boQuerying);
  EXPECT_FALSE(QueryRunActive());
  EXPECT_TRUE(g_DirFileList.empty());

  // An exception inside the run whose finish actions fail too: the first one leaves.
  failing.EveryPump([](int) { throw std::logic_error("inside the run"); });
  // Two exceptions arise here, and the type tells them apart: the logic_error from the pump must
  // reach the caller and not the runtime_error from the caption.
  EXPECT_THROW(ButtonStartClick(failing), std::logic_error);
  EXPECT_FALSE(QueryRunActive());
}

TEST(QueryRunHelpers, GetDayCount) {
  EXPECT_EQ(GetDayCount(Day(2015, 6, 3), Day(2015, 6, 1)), 2);
  EXPECT_EQ(GetDayCount(Day(2015, 6, 1), Day(2015, 6, 1)), 0);
  // One day too early would give -1; the result is held at 0, so a run always has at least its
  // begin day to search.
  EXPECT_EQ(GetDayCount(Day(2015, 5, 31), Day(2015, 6, 1)), 0);
  EXPECT_EQ(GetDayCount(Day(2016, 3, 1), Day(2016, 2, 28)), 2);  // leap day
}

TEST(QueryRunHelpers, ClearLogDataList) {
  TLogData rec;
  g_LogDataList.Add(rec);
  g_LogDataList.Add(rec);
  ClearLogDataList();
  EXPECT_EQ(g_LogDataList.Count(), 0u);
}

}  // namespace
