/*
 * Checks how day folders are named, how log files are picked out by name and how ScanDayDir
 * gathers them. The DayFolderNames tests call the string helpers directly. The DayFoldersTest
 * tests share the global g_DirFileList, which AddDirFile and ScanDayDir fill with one entry per
 * folder name. The scans run on real files in a TempDir, while a FakeWindow records status texts,
 * counts pumps and can set the stop flag inside a pump.
 */
#include "query/day_folders.h"

#include <gtest/gtest.h>

#include "fake_window.h"
#include "logdata/stop_flag.h"
#include "query_test_support.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using DayFoldersTest = QueryGlobalsTest;

// Two digits are a minimum and no cut: 9 gains a zero, 2015 keeps all its digits.
TEST(DayFolderNames, IntToStr2PadsBelowTen) {
  EXPECT_EQ(IntToStr2(0), "00");
  EXPECT_EQ(IntToStr2(9), "09");
  EXPECT_EQ(IntToStr2(10), "10");
  EXPECT_EQ(IntToStr2(31), "31");
  EXPECT_EQ(IntToStr2(2015), "2015");
}

TEST(DayFolderNames, GetDayDirJoinsBaseAndDate) {
  EXPECT_EQ(GetDayDir(Native("/logs/"), 2015, 1, 9), Native("/logs/2015-01-09"));
  EXPECT_EQ(GetDayDir(Native("/logs/"), 2015, 6, 1), Native("/logs/2015-06-01"));
  EXPECT_EQ(GetDayDir(Native("/logs/"), 2015, 12, 31), Native("/logs/2015-12-31"));
  EXPECT_EQ(GetDayDir(Native("/"), 987, 10, 10),
            Native("/987-10-10"));  // the year never gets a leading zero
}

TEST(DayFolderNames, ExtractLastDirName) {
  // Dropping one separator from "/logs/day//" leaves "/logs/day/", and the text after its last
  // separator is empty.
  const struct {
    const char* dir;
    const char* name;
  } cases[] = {
      {"", ""},
      {"/logs/2015-06-01/", "2015-06-01"},
      {"/logs/2015-06-01", "2015-06-01"},
      {"2015-06-01", ""},  // no separator at all
      {"/2015-06-01", "2015-06-01"},
      {"/", ""},
      {"/logs/day//", ""},  // only one trailing separator is dropped
      {"\\logs\\day", ""},  // the backslash is no separator here (on Windows: the slash)
      {"/a\\b/c\\d", "c\\d"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractLastDirName(Native(c.dir)), Native(c.name)) << c.dir;
}

TEST(DayFolderNames, LogFileNames) {
  // "Log-" counts only in this exact case but may stand anywhere in the name, with nothing needed
  // after it; ".txt" must end the name, in either case.
  const struct {
    const char* name;
    bool isLog;
  } cases[] = {
      {"Log-1.txt", true},   {"xLog-2.txt", true},     {"Log-3.TXT", true},  {"Log-.txt", true},
      {"a.Log-b.txt", true}, {"Log-4.tXt", true},      {".Log-5.txt", true}, {"log-1.txt", false},
      {"LOG-1.txt", false},  {"Log-1.txt.bak", false}, {"Log-1", false},     {"Log-1.text", false},
      {"Log-1.", false},     {"Log_1.txt", false},     {"Log-1.tx", false},  {"Log-1txt", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLogFileName(c.name), c.isLog) << c.name;
}

// The entry keeps the spelling that came first, so "dAY" joins "Day", while each stored path keeps
// its own folder's spelling.
TEST_F(DayFoldersTest, AddDirFileGroupsByFolderNameIgnoringAsciiCase) {
  AddDirFile(Native("/a/Day/"), "1.txt");
  AddDirFile(Native("/b/dAY/"), "2.txt");
  AddDirFile(Native("/c/other/"), "3.txt");
  ASSERT_EQ(g_DirFileList.size(), 2u);
  EXPECT_EQ(g_DirFileList[0].name, "Day");
  ASSERT_TRUE(g_DirFileList[0].files);
  EXPECT_EQ(*g_DirFileList[0].files, (TFileList{Native("/a/Day/1.txt"), Native("/b/dAY/2.txt")}));
  EXPECT_EQ(g_DirFileList[1].name, "other");
}

// A path without a separator and a bare root both give an empty folder name, and no entry is made
// for it.
TEST_F(DayFoldersTest, AddDirFileSkipsEmptyKeyAndDetachedEntry) {
  AddDirFile(Native("nofolder"), "1.txt");
  AddDirFile(Native("/"), "1.txt");
  EXPECT_TRUE(g_DirFileList.empty());

  AddDirFile(Native("/a/day/"), "1.txt");
  // Moving the list out leaves the entry in place with a null pointer. The next file for the same
  // name, "DAY", still matches that entry and is dropped: no new list, no second entry, and the
  // detached list stays as it was.
  auto detached = std::move(g_DirFileList[0].files);
  AddDirFile(Native("/a/DAY/"), "2.txt");
  ASSERT_EQ(g_DirFileList.size(), 1u);
  EXPECT_FALSE(g_DirFileList[0].files);
  EXPECT_EQ(*detached, TFileList{Native("/a/day/1.txt")});

  ClearDirFileList();
  EXPECT_TRUE(g_DirFileList.empty());
}

TEST_F(DayFoldersTest, ScanFindsLogFilesInNameOrderWithStatusTexts) {
  TempDir tmp;
  // Written out of order; a subfolder named like a log file is neither a log
  // file nor searched.
  for (const char* name : {"xLog-2.txt", "Log-3.TXT", "log-1.txt", "Log-1.txt.bak", "Log-1",
                           "a.Log-b.txt", ".Log-h.txt", "Log-1.txt"}) {
    tmp.Write(std::string("2015-06-01/") + name, "x\r\n");
  }
  tmp.Write("2015-06-01/Log-sub.txt/Log-9.txt", "x\r\n");
  const std::string dayDir = tmp / "2015-06-01";

  FakeWindow window;
  ScanDayDir(dayDir, window);

  // The order is by character value, the same on both platforms: '.' comes before capitals and
  // capitals before small letters, so "Log-3.TXT" precedes "a.Log-b.txt".
  ASSERT_EQ(g_DirFileList.size(), 1u);
  EXPECT_EQ(g_DirFileList[0].name, "2015-06-01");
  const std::string dir = dayDir + kSep;
#ifdef _WIN32
  // Names that differ only in case name one file: Log-1.txt, written last,
  // went into log-1.txt, which is no log file.
  EXPECT_EQ(*g_DirFileList[0].files, (TFileList{dir + ".Log-h.txt", dir + "Log-3.TXT",
                                                dir + "a.Log-b.txt", dir + "xLog-2.txt"}));
  // Seven files, since two of the eight names fall together, and the subfolder.
  constexpr int kEntries = 8;
#else
  EXPECT_EQ(*g_DirFileList[0].files,
            (TFileList{dir + ".Log-h.txt", dir + "Log-1.txt", dir + "Log-3.TXT",
                       dir + "a.Log-b.txt", dir + "xLog-2.txt"}));
  constexpr int kEntries = 9;
#endif
  // Built from the stored list, so the scan must report each log file once, in list order, and say
  // nothing for entries it passes over.
  std::vector<std::string> expectedStatus;
  for (const platform::NativePath& path : *g_DirFileList[0].files) {
    expectedStatus.push_back("status:正在搜索：" + platform::ToUtf8(platform::PathToText(path)));
  }
  EXPECT_EQ(window.CallsStartingWith("status:"), expectedStatus);
  // Nine entries (eight files, one folder): a pump after each but the first.
  EXPECT_EQ(window.pumps, kEntries - 1);
}

TEST_F(DayFoldersTest, ScanOfFolderWithoutLogFiles) {
  TempDir tmp;
  tmp.Write("day/Log-1.txt/Log-2.txt", "x\r\n");  // a folder with a log file's name
  FakeWindow window;
  ScanDayDir(tmp / "day/", window);
  EXPECT_TRUE(g_DirFileList.empty());
  EXPECT_EQ(window.pumps, 0);  // one entry: no pump
  EXPECT_TRUE(window.calls.empty());

  tmp.Write("day/readme.txt", "x");
  ScanDayDir(tmp / "day/", window);
  EXPECT_TRUE(g_DirFileList.empty());
  // The same window serves both scans. The folder now holds two entries, so the second scan adds
  // the first pump even though neither entry is a log file.
  EXPECT_EQ(window.pumps, 1);

  // A folder that does not exist counts as one without log files; the scan must not throw.
  ScanDayDir(tmp / "missing", window);
  EXPECT_TRUE(g_DirFileList.empty());
}

TEST_F(DayFoldersTest, StopInsideScanPumpEndsEnumeration) {
  TempDir tmp;
  // All four names are log files, so the count at the stop does not depend on the order in which
  // the system lists them.
  for (const char* name : {"Log-1.txt", "Log-2.txt", "Log-3.txt", "Log-4.txt"}) {
    tmp.Write(std::string("day/") + name, "x\r\n");
  }
  FakeWindow window;
  window.AtPump(1, [] { g_boStopQuery = true; });  // the pump after the third entry
  ScanDayDir(tmp / "day", window);
  ASSERT_EQ(g_DirFileList.size(), 1u);
  // The third file was stored before its pump ran. The stop keeps what was found and only prevents
  // the fourth from being read.
  EXPECT_EQ(g_DirFileList[0].files->size(), 3u);
  EXPECT_EQ(window.pumps, 2);
}

}  // namespace
