// The result list's popup commands: the clipboard texts and the export files.

#include <filesystem>

#include "win32_test_support.h"

namespace {

// Changes the selected state alone and leaves other rows as they are, so repeated calls build up a
// multiple selection.
void SelectRow(HWND list, int row) {
  ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

// Sends the mouse messages to the list itself, so the window learns of the row by the same path as
// from a user's click.
void ClickRow0(HWND list) {
  RECT rect{};
  // LVM_GETITEMRECT reads from the left field which rectangle is wanted and then overwrites the
  // whole structure.
  rect.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
  const LPARAM at = MAKELPARAM(rect.left + 100, (rect.top + rect.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

}  // namespace

TEST_F(WindowTest, SingleFieldCopies) {
  const std::pair<int, std::u16string> commands[] = {{idPopupMenu_COPYCHARNAME, u"张三"},
                                                     {idPopupMenu_COPYITEMNAME, u"金创药"},
                                                     {idPopupMenu_COPYMAKEINDEX, u"能量 42"},
                                                     {idPopupMenu_COPYOBJCHARNAME, u"李四"}};
  ShowRecords(W(), FourRecords());
  for (const auto& [command, text] : commands) {
    SCOPED_TRACE(command);
    // The previous pass leaves 4 here, so each command has to start again from nothing remembered.
    g_SelectedItem.reset();
    SetClipboardTextForTest(u"before");
    Command(W(), command);  // nothing remembered yet
    EXPECT_EQ(ClipboardText(), u"before");

    // The click on row 0 must set the remembered row before the command runs; the command reads
    // that row, not the list's selection.
    ClickRow0(W().ListView.Handle());
    ASSERT_EQ(g_SelectedItem, std::optional<std::size_t>(0));
    Command(W(), command);
    EXPECT_EQ(ClipboardText(), text);

    // A row no longer in the list is not read.
    SetClipboardTextForTest(u"before");
    // Four records have indexes 0 to 3, so 4 is the first one past the end. The clipboard must
    // keep its text.
    g_SelectedItem = 4;
    Command(W(), command);
    EXPECT_EQ(ClipboardText(), u"before");
  }
}

TEST_F(WindowTest, CopySelectedRows) {
  ShowRecords(W(), FourRecords());
  HWND list = W().ListView.Handle();
  SetClipboardTextForTest(u"before");
  Command(W(), idPopupMenu_COPY);
  EXPECT_EQ(ClipboardText(), u"");  // nothing selected: an empty text

  // Rows are selected in the order 3, 1, 2 but must come out as 1, 2, 3: the text follows the
  // list, not the order of selection.
  for (int row : {3, 1, 2}) SelectRow(list, row);
  Command(W(), idPopupMenu_COPY);
  EXPECT_EQ(ClipboardText(), kLine1 + u"\r\n" + kLine2 + u"\r\n" + kLine3 + u"\r\n");

  Command(W(), idPopupMenu_SELECTALL);
  Command(W(), idPopupMenu_COPY);
  EXPECT_EQ(ClipboardText(),
            kLine0 + u"\r\n" + kLine1 + u"\r\n" + kLine2 + u"\r\n" + kLine3 + u"\r\n");
}

TEST_F(WindowTest, CopyPumpsEveryHundredRows) {
  // With 250 rows the copy pumps before rows 0, 100 and 200, which makes three pumps; a fourth
  // would need a row 300.
  ShowRecords(W(), std::vector<TLogData>(250, MakeRecord(1, u"a", u"b", 1)));
  Command(W(), idPopupMenu_SELECTALL);
  SetClipboardTextForTest(u"before");
  std::vector<std::optional<std::u16string>> clipboardAtPump;
  W().onPump = [&](int) { clipboardAtPump.push_back(ClipboardText()); };
  Command(W(), idPopupMenu_COPY);
  EXPECT_EQ(W().pumps, 3);  // before rows 0, 100 and 200
  // The old text is still there at each pump, so the clipboard is written only after the last row
  // has been read.
  EXPECT_EQ(clipboardAtPump, std::vector<std::optional<std::u16string>>(3, u"before"));
  const std::u16string text = *ClipboardText();
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 250);
}

TEST_F(WindowTest, ExportAllAndSelected) {
  TempDir dir;
  ShowRecords(W(), FourRecords());
  const std::filesystem::path all = dir.Path() / "all.txt";
  // The dialogs are replaced by a recorder: saveAnswer is the name the user would confirm, and the
  // counters and fields keep what the window asked for.
  dialogs_.saveAnswer = PathText(all);
  Command(W(), idN2);
  EXPECT_EQ(dialogs_.saveDialogs, 1);
  EXPECT_EQ(dialogs_.saveFilter, u"*.txt");
  EXPECT_EQ(dialogs_.saveInitialName, u"");
  // The file holds the lines in the ANSI code page, each one, the last included, ending in CR LF.
  std::string expected;
  for (const auto& line : {kLine0, kLine1, kLine2, kLine3})
    expected += platform::ToAnsi(line) + "\r\n";
  EXPECT_EQ(ReadBytes(all), expected);
  // Makes sure that the records really contain a character the conversion has to replace;
  // otherwise the comparison above would not cover that case.
  EXPECT_NE(expected.find('?'), std::string::npos);  // the character GBK lacks

  // Selected rows only, into a name without extension, replacing what is there.
  dir.Write("picked", "old contents that must go");
  const std::filesystem::path picked = dir.Path() / "picked";
  // Selected as 3, 0, 2 and expected as 0, 2, 3, the list's order.
  for (int row : {3, 0, 2}) SelectRow(W().ListView.Handle(), row);
  dialogs_.saveAnswer = PathText(picked);
  Command(W(), idN1);
  EXPECT_EQ(dialogs_.saveInitialName, PathText(all));  // the last confirmed name
  EXPECT_EQ(ReadBytes(picked), platform::ToAnsi(kLine0) + "\r\n" + platform::ToAnsi(kLine2) +
                                   "\r\n" + platform::ToAnsi(kLine3) + "\r\n");
  // The filter is *.txt, yet the confirmed name is used as it stands, with no extension added.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "picked.txt"));
}

TEST_F(WindowTest, ExportWithNothingSelectedWritesAnEmptyFile) {
  TempDir dir;
  ShowRecords(W(), FourRecords());
  dir.Write("empty.txt", "previous export");
  dialogs_.saveAnswer = PathText(dir.Path() / "empty.txt");
  Command(W(), idN1);
  // An empty selection still opens and truncates the file, so the previous export is gone.
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "empty.txt"), 0u);
}

TEST_F(WindowTest, CancelledExportWritesNothing) {
  TempDir dir;
  ShowRecords(W(), FourRecords());
  const std::filesystem::path first = dir.Path() / "first.txt";
  dialogs_.saveAnswer = PathText(first);
  Command(W(), idN2);
  // The first export only serves to set the remembered name. Its file is removed so that the
  // folder is empty and anything a cancelled export wrote would show up.
  std::filesystem::remove(first);

  dialogs_.saveAnswer.reset();
  Command(W(), idN2);
  Command(W(), idN1);
  // One confirmed dialog and two cancelled ones.
  EXPECT_EQ(dialogs_.saveDialogs, 3);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // Cancelling leaves the last confirmed name in place for the next dialog.
  EXPECT_EQ(W().SaveDialog.FileName, PathText(first));
}

// The error escapes the handler, reaches the error box from the window
// procedure, and the window goes on working.
TEST_F(WindowTest, ExportErrorReachesTheErrorBox) {
  TempDir dir;
  ShowRecords(W(), FourRecords());
  std::vector<std::u16string> errors;
  SetErrorBox([&errors](HWND, std::u16string_view text) { errors.emplace_back(text); });
  // The parent folder does not exist, so the file cannot be created.
  dialogs_.saveAnswer = PathText(dir.Path() / "no-such-folder" / "out.txt");
  Command(W(), idN2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(u"out.txt"), std::u16string::npos) << Utf8(errors[0]);

  dialogs_.saveAnswer = PathText(dir.Path() / "out.txt");
  Command(W(), idN2);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out.txt"));
  // Still one error, so the second export went through without adding another.
  EXPECT_EQ(errors.size(), 1u);
}

// A query started from a pump of "复制" replaces the rows under it.
TEST_F(WindowTest, QueryStartedInsideTheCopyPump) {
  TempDir tree;
  WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"5", u"新人", u"新物品", u"1")});
  SetWindowTextU16(W().EditBaseDir.Handle(), PathText(tree.Path()));
  // Begin goes before end: an end date earlier than the begin date would be pulled up to it.
  W().DateTimeEditBegin.SetDate(std::chrono::year{2024} / 3 / 1);
  W().DateTimeEditEnd.SetDate(std::chrono::year{2024} / 3 / 1);

  ShowRecords(W(), std::vector<TLogData>(350, MakeRecord(1, u"旧人", u"旧物品", 1)));
  Command(W(), idPopupMenu_SELECTALL);
  bool started = false;
  W().onPump = [&](int pump) {
    // The flag lets only one click through, and checking it afterwards proves that the copy got as
    // far as its second pump.
    if (pump == 2 && !started) {
      started = true;
      // Posted, not sent, so the query starts when the message queue is processed and not inside
      // this callback.
      PostMessageW(W().ButtonStart, BM_CLICK, 0, 0);
    }
  };
  Command(W(), idPopupMenu_COPY);
  EXPECT_TRUE(started);
  // The 350 old rows are gone and the single record of the log file has taken their place.
  EXPECT_EQ(g_LogDataList.Count(), 1u);
  EXPECT_EQ(ListCount(W().ListView.Handle()), 1);
  const std::u16string text = *ClipboardText();
  // The second pump comes before row 100, so rows 0 to 99 had been read. The copy stops there and
  // keeps those 100 lines without touching the new row.
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 100);  // the rows read before
  EXPECT_EQ(text.find(u"新人"), std::u16string::npos);
}

// When a query replaces the result before the file is written, no line of
// either result is written.
TEST_F(WindowTest, ExportOfAReplacedResultWritesNoLine) {
  for (const bool selectedOnly : {true, false}) {
    SCOPED_TRACE(selectedOnly ? "selected" : "all");
    TempDir tree;
    WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"5", u"新人", u"新物品", u"1")});
    SetWindowTextU16(W().EditBaseDir.Handle(), PathText(tree.Path()));
    W().DateTimeEditBegin.SetDate(std::chrono::year{2024} / 3 / 1);
    W().DateTimeEditEnd.SetDate(std::chrono::year{2024} / 3 / 1);
    // Both passes share one window and one result list, so the record left by the first pass's
    // query is cleared here.
    ClearLogDataList();
    ShowRecords(W(), std::vector<TLogData>(350, MakeRecord(1, u"旧人", u"旧物品", 1)));
    Command(W(), idPopupMenu_SELECTALL);
    W().onPump = [&](int pump) {
      if (pump == 2) PostMessageW(W().ButtonStart, BM_CLICK, 0, 0);
    };
    // The count runs on across passes. Without the reset, the second pass would not meet pump 2 at
    // the same point of its export.
    W().pumps = 0;
    tree.Write("out.txt", "previous export");
    dialogs_.saveAnswer = PathText(tree.Path() / "out.txt");
    Command(W(), selectedOnly ? idN1 : idN2);
    W().onPump = nullptr;
    EXPECT_EQ(g_LogDataList.Count(), 1u);
    // The old export has been truncated, but neither the rows read before the query nor the new
    // row reach the file.
    EXPECT_EQ(ReadBytes(tree.Path() / "out.txt"), "");
  }
}
