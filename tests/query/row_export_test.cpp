// The copy texts and the export of result rows, through the scripted window.

#include "query/row_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_window.h"
#include "platform/code_page.h"
#include "platform/file_write.h"
#include "query/export_target.h"
#include "query/row_text.h"
#include "query_test_support.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps the CR LF pairs as they are on disk, where text mode on Windows would turn
  // them into LF.
  std::ifstream in(FsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// nCount holds the full row number, while the name repeats every ten rows: row 12 is named 张三2 and
// has count 12.
TLogData Record(int row) {
  TLogData rec;
  rec.nAct = 111;
  rec.sMapName = u"比奇";
  rec.sObjectName = u"张三" + std::u16string(1, static_cast<char16_t>(u'0' + row % 10));
  rec.s11 = u"1->2";
  rec.nCount = row;
  rec.sDate = u"2015-06-01 10:00:00";
  return rec;
}

void FillResult(int rows) {
  for (int i = 0; i < rows; ++i) g_LogDataList.Add(Record(i));
}

// Builds the expected line from a fresh record rather than from g_LogDataList, so it stays valid
// after a test has replaced the result. The record is a local so that it outlives its view.
std::u16string LineOf(int row) {
  TLogData rec = Record(row);
  return RowLine(ViewOf(rec)) + u"\r\n";
}

class TStringSink final : public ITextSink {
 public:
  void Append(std::u16string_view piece) override {
    text.append(piece);
    ++pieces;
  }
  std::u16string text;
  // Counts the Append calls, which lets a test tell how many lines were passed on.
  int pieces = 0;
};

class TFixedSelection final : public IRowSelection {
 public:
  explicit TFixedSelection(TRowRuns runs) : runs_(std::move(runs)) {}
  const TRowRuns& SelectedRuns() override { return runs_; }

 private:
  TRowRuns runs_;
};

class RowExportTest : public QueryGlobalsTest {
 protected:
  TempDir tmp_;
};

TEST_F(RowExportTest, CopyGivesTheSelectedLinesWithCrLf) {
  FillResult(250);
  FakeWindow window;
  TFixedSelection selection({{3, 5}, {99, 101}, {249, 300}});
  TStringSink sink;
  CopySelectedRows(window, 250, selection, sink);
  // Runs exclude their end, so {3, 5} is rows 3 and 4, and {249, 300} is cut to row 249, the last
  // of the 250.
  EXPECT_EQ(sink.text, LineOf(3) + LineOf(4) + LineOf(99) + LineOf(100) + LineOf(249));
  // Before rows 0, 100 and 200, whatever the selection holds.
  EXPECT_EQ(window.pumps, 3);

  TFixedSelection none({});
  TStringSink empty;
  CopySelectedRows(window, 250, none, empty);
  EXPECT_EQ(empty.text, u"");
}

TEST_F(RowExportTest, CopyKeepsTheRowsReadBeforeAQueryReplacedThem) {
  FillResult(350);
  FakeWindow window;
  // Pumps count from 0, so this one comes before row 100: rows 0 to 99 have already been read, and
  // the new result must not add to them.
  window.AtPump(1, [] {
    ClearLogDataList();
    g_LogDataList.Add(Record(7));
  });
  TFixedSelection all({{0, 350}});
  TStringSink sink;
  CopySelectedRows(window, 350, all, sink);
  EXPECT_EQ(sink.pieces, 100);
  EXPECT_EQ(sink.text.substr(0, LineOf(0).size()), LineOf(0));
}

TEST_F(RowExportTest, RememberedField) {
  FillResult(3);
  EXPECT_EQ(RememberedFieldText(3, 5), std::nullopt);
  g_SelectedItem = 2;
  EXPECT_EQ(RememberedFieldText(3, 5), std::optional<std::u16string>(u"张三2"));
  // Column 7 joins s11 and the count, here 1->2 and 2.
  EXPECT_EQ(RememberedFieldText(3, 7), std::optional<std::u16string>(u"1->2 2"));
  // Row 2 is still selected, but with 2 rows shown only 0 and 1 are on display.
  EXPECT_EQ(RememberedFieldText(2, 5), std::nullopt);  // not among the rows shown
  g_SelectedItem = 3;
  // Ten rows are said to be shown, yet the result holds only 0 to 2.
  EXPECT_EQ(RememberedFieldText(10, 5), std::nullopt);  // past the result
}

TEST_F(RowExportTest, ExportWritesTheFixedRows) {
  FillResult(250);
  FakeWindow window;
  TFixedSelection selection({{0, 2}, {100, 101}});
  const TExportRows rows = CollectExportRows(window, 250, &selection);
  EXPECT_TRUE(rows.complete);
  EXPECT_EQ(rows.runs, (TRowRuns{{0, 2}, {100, 101}}));
  // A null selection stands for all rows.
  const TExportRows all = CollectExportRows(window, 250, nullptr);
  EXPECT_EQ(all.runs, (TRowRuns{{0, 250}}));  // one run, however many pumps

  const std::string path = tmp_ / "picked.txt";
  ExportRows(rows, path, {});
  EXPECT_EQ(ReadBytes(path), platform::ToAnsi(LineOf(0) + LineOf(1) + LineOf(100)));
}

TEST_F(RowExportTest, RowsOfAReplacedResultWriteNoLine) {
  FillResult(10);
  FakeWindow window;
  const TExportRows rows = CollectExportRows(window, 10, nullptr);
  // The refill has the same number of equal rows, so neither the count nor the contents can give
  // the change away; the export has to notice that the result itself was replaced.
  ClearLogDataList();
  FillResult(10);  // as many rows again, but another result
  const std::string path = tmp_.Write("out.txt", "previous");
  ExportRows(rows, path, {});
  // The target is still rewritten: its old text is gone and no row takes its place.
  EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(RowExportTest, NeverWritesALogFileOfTheBase) {
  const std::string base = tmp_.MakeDir("base");
  const std::string log = tmp_.Write("base/2015-06-01/Log-1.txt", "log line\r\n");
  // Stays empty, so that the check after the loop can show that a refused export leaves no file
  // behind.
  tmp_.MakeDir("base/2015-06-02");
  const bool links = MakeSymlink(tmp_ / "base/2015-06-02", tmp_ / "day-link", true) &&
                     MakeSymlink(log, tmp_ / "out-link.txt");
  FillResult(3);
  FakeWindow window;
  const TExportRows rows = CollectExportRows(window, 3, nullptr);
  // An existing log, a new one with its extension in upper case, and a path with a "." step in it:
  // the refusal must not depend on how the path is spelled or on the file being there.
  std::vector<std::string> targets = {log, tmp_ / "base/2015-06-02/Log-9.TXT",
                                      tmp_ / "base/./2015-06-01/Log-1.txt"};
  if (links) targets.insert(targets.end(), {tmp_ / "day-link/Log-x.txt", tmp_ / "out-link.txt"});
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    try {
      // The first base does not exist; it must neither fail the check nor keep the second one from
      // being looked at.
      ExportRows(rows, target, {platform::NativePath(Native("/no/such/base")), base});
      ADD_FAILURE() << "written";
    } catch (const platform::FileWriteError& error) {
      EXPECT_EQ(std::string(error.what()),
                "无法写入文件“" + target + "”：这是日记目录中的日记文件");
    }
  }
  EXPECT_EQ(ReadBytes(log), "log line\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(FsPath(tmp_ / "base/2015-06-02")));

  // What no query reads: a file that is no log file by name, a folder not
  // of the day form, the base itself.
  for (const std::string& target :
       {tmp_ / "base/2015-06-01/notes.txt", tmp_.MakeDir("base/2015-6-1") + kSep + "Log-1.txt",
        tmp_ / "base/Log-1.txt"}) {
    SCOPED_TRACE(target);
    ExportRows(rows, target, {base});
    EXPECT_EQ(ReadBytes(target), platform::ToAnsi(LineOf(0) + LineOf(1) + LineOf(2)));
  }
  // Comes last so that all the cases without links have run before the test is marked as skipped.
  if (!links) GTEST_SKIP() << "no link cases: this system makes no symbolic links for us";
}

// Only the shape counts: a year of one or more digits, then month and day of exactly two. That is
// why 2015-13-99 passes although it is no date.
TEST(ExportTarget, DayFolderNames) {
  for (const char* name : {"2015-06-01", "1-01-01", "99999-12-31", "2015-13-99"}) {
    EXPECT_TRUE(IsDayFolderName(name)) << name;
  }
  for (const char* name :
       {"2015-6-01", "2015-06-1", "-06-01", "2015_06_01", "2015-06-01x", "", "x015-06-01"}) {
    EXPECT_FALSE(IsDayFolderName(name)) << name;
  }
}

}  // namespace
