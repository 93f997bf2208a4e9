// Queries driven through the window's Start/Stop button over small log trees.

#include <chrono>
#include <regex>

#include "logdata/stop_flag.h"
#include "win32_test_support.h"

namespace {

using std::chrono::year;

// "查询已完成 用时:N毫秒"
bool IsFinishedText(const std::u16string& text) {
  // The match runs on UTF-8 bytes, so the Chinese characters stand outside any bracket, where each
  // byte matches itself; only the ASCII digits form a class. At least one digit is required.
  static const std::regex finished("^查询已完成 用时:[0-9]+毫秒$");
  return std::regex_match(Utf8(text), finished);
}

// `days` day folders from 2024-03-01 on, each with one log file of `lines` lines.
void WriteDays(const TempDir& tree, int days, int lines) {
  for (int d = 0; d < days; ++d) {
    std::vector<std::u16string> content;
    // The day index goes into the name, so a result row can be traced back to the folder it was
    // read from.
    const std::u16string character = u"人物" + platform::FromUtf8(std::to_string(d));
    for (int j = 0; j < lines; ++j) {
      content.push_back(LogLine(u"4", character, u"物品", platform::FromUtf8(std::to_string(j))));
    }
    // One digit is appended to "2024-03-0", so `days` must stay at 9 or below; d = 0 gives
    // 2024-03-01.
    WriteLogFile(tree, "2024-03-0" + std::to_string(d + 1) + "/Log-1.txt", content);
  }
}

// What a pump of the run saw of the window.
struct TPumpView {
  int rows;
  bool panelVisible;
  std::u16string caption;
};

class QueryWindowTest : public WindowTest {
 protected:
  // Both dates belong to the range: 1 to 3 March is a query over three days.
  void SetInputs(const TempDir& tree, TDate begin, TDate end) {
    SetWindowTextU16(W().EditBaseDir.Handle(), PathText(tree.Path()));
    W().DateTimeEditBegin.SetDate(begin);
    W().DateTimeEditEnd.SetDate(end);
  }
};

}  // namespace

TEST_F(QueryWindowTest, QueryOverALogTree) {
  TempDir tree;
  // Four lines should be found, in folder and file order: two from Log-a, one from Log-b and one
  // from Log-c, whose extension is in capitals. notes.txt holds a valid line but must add no row,
  // and 2 March has no folder at all.
  WriteLogFile(tree, "2024-03-01/Log-a.txt",
               {LogLine(u"0", u"张三", u"屠龙刀", u"101"), LogLine(u"8", u"李四", u"木剑", u"7")});
  WriteLogFile(tree, "2024-03-01/Log-b.txt", {LogLine(u"112", u"张三", u"-", u"5")});
  WriteLogFile(tree, "2024-03-01/notes.txt", {LogLine(u"1", u"不是日志", u"x", u"1")});
  WriteLogFile(tree, "2024-03-03/Log-c.TXT", {LogLine(u"4", u"王五", u"金创药", u"3")});
  SetInputs(tree, year{2024} / 3 / 1, year{2024} / 3 / 3);

  std::vector<TPumpView> seen;
  std::vector<std::u16string> statusTexts;
  // The hook runs inside the click below, before each pump, so it sees the window as it stands in
  // the middle of the run.
  W().onPump = [&](int) {
    seen.push_back({ListCount(W().ListView.Handle()), IsWindowVisible(W().Panel2.Handle()) != 0,
                    WindowText(W().ButtonStart)});
    statusTexts.push_back(StatusPaneText(W().StatusBar));
  };
  // The click is sent, not posted, so it returns only when the whole run is over and the results
  // can be read at once.
  Click(W().ButtonStart);

  // Without this check the loop below would pass on an empty vector and prove nothing.
  ASSERT_FALSE(seen.empty());
  for (const TPumpView& view : seen) {
    EXPECT_EQ(view.rows, 0);  // rows appear only at the end
    EXPECT_TRUE(view.panelVisible);
    EXPECT_EQ(view.caption, u"停止查询");
  }
  const std::u16string reading = u"正在查询:" + PathText(tree.Path()) + u"\\2024-03-01\\Log-a.txt";
  EXPECT_NE(std::find(statusTexts.begin(), statusTexts.end(), reading), statusTexts.end())
      << Utf8(reading);
  EXPECT_TRUE(dialogs_.prompts.empty());
  EXPECT_FALSE(QueryRunActive());

  HWND list = W().ListView.Handle();
  ASSERT_EQ(ListCount(list), 4);
  EXPECT_EQ(ListRow(list, 0),
            (std::vector<std::u16string>{u"0", u"取回物品", u"比奇省", u"330", u"266", u"张三",
                                         u"屠龙刀", u"101", u"-", u"2024-03-01 10:00:00"}));
  EXPECT_EQ(ListText(list, 1, 1), u"交易物品");
  // For action 112 this column joins two values with a space; the 5 is the last value of the line
  // in Log-b.
  EXPECT_EQ(ListText(list, 2, 7), u"0 5");
  EXPECT_EQ(ListText(list, 3, 5), u"王五");
  // Row 4 is one past the last of the four rows and reads as empty text.
  EXPECT_EQ(ListText(list, 4, 0), u"");
  EXPECT_TRUE(IsFinishedText(StatusPaneText(W().StatusBar))) << Utf8(StatusPaneText(W().StatusBar));
  EXPECT_EQ(WindowText(W().ButtonStart), u"开始查询");
  EXPECT_FALSE(IsWindowVisible(W().Panel2.Handle()));
  // The first bar counts the days of the range, 3, including the one without a folder. The second
  // ends at 1, which fits the single log file of the last day.
  EXPECT_EQ(W().ProgressBar1.Max(), 3);
  EXPECT_EQ(W().ProgressBar1.Position(), 3);
  EXPECT_EQ(W().ProgressBar2.Max(), 1);
  EXPECT_EQ(W().ProgressBar2.Position(), 1);

  // Again with a character condition and one action only.
  SendMessageW(W().ComboBoxCondition, CB_SETCURSEL, 1, 0);
  SetWindowTextU16(W().EditSearch, u"  张三 ");
  // 张三 has two rows, one with action 0 and one with action 112. The name condition leaves these
  // two, in spite of the spaces around the name, and the single checked action leaves the second.
  for (int i = 0; i < W().CheckListBox.Count(); ++i) W().CheckListBox.SetChecked(i, i == 36);
  W().onPump = nullptr;
  Click(W().ButtonStart);
  ASSERT_EQ(ListCount(list), 1);
  EXPECT_EQ(ListText(list, 0, 1), u"能量改变");
}

// One set of inputs that must be refused. `focus` is a function rather than a handle because the
// table is written before a window is asked for its controls; lambdas without captures convert to
// it.
struct TPromptCase {
  const char* name;
  bool validBase;
  int kind1;
  std::u16string text1;
  int kind2;
  std::u16string text2;
  bool anyAction;
  std::u16string message;
  HWND (*focus)(TFrmMain&);
};

TEST_F(QueryWindowTest, InvalidInputsArePromptedAndFocused) {
  // Each row breaks one rule. A condition of kind 0 asks for no text, while other kinds do, and a
  // text of three spaces counts as missing.
  const TPromptCase cases[] = {
      {"base dir", false, 0, u"", 0, u"", true, u"日记目录设置错误！！！",
       [](TFrmMain& w) { return w.EditBaseDir.Handle(); }},
      {"item name missing", true, 2, u"", 0, u"", true, u"请输入查询的物品名称 ！！！",
       [](TFrmMain& w) { return w.EditSearch; }},
      {"map name blank", true, 0, u"x", 5, u"   ", true, u"请输入查询的地图名称 ！！！",
       [](TFrmMain& w) { return w.EditSearch2; }},
      {"no action", true, 0, u"", 0, u"", false, u"请选择查询动作 ！！！",
       [](TFrmMain& w) { return w.CheckListBox.Handle(); }},
  };
  SetForegroundWindow(W().Handle());
  for (const TPromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tree;
    SetInputs(tree, year{2024} / 3 / 1, year{2024} / 3 / 1);
    // SetInputs has already entered an existing folder, so this replaces it only in the case about
    // the folder.
    if (!c.validBase) SetWindowTextU16(W().EditBaseDir.Handle(), u"C:\\no\\such\\log\\folder");
    SendMessageW(W().ComboBoxCondition, CB_SETCURSEL, c.kind1, 0);
    SetWindowTextU16(W().EditSearch, c.text1);
    SendMessageW(W().ComboBoxCondition2, CB_SETCURSEL, c.kind2, 0);
    SetWindowTextU16(W().EditSearch2, c.text2);
    for (int i = 0; i < W().CheckListBox.Count(); ++i) W().CheckListBox.SetChecked(i, c.anyAction);
    // A marker text: a run would write its own status over it, so finding it unchanged after the
    // click shows that none began.
    W().SetStatusText(u"before");
    dialogs_.prompts.clear();
    // The focus starts on the button in every case, so the check below proves that the prompt
    // moved it and not the case before.
    SetFocus(W().ButtonStart);
    Click(W().ButtonStart);
    // Exactly one prompt may appear, also when several controls could be complained about.
    ASSERT_EQ(dialogs_.prompts.size(), 1u);
    EXPECT_EQ(dialogs_.prompts[0].caption, u"提示信息");
    EXPECT_EQ(dialogs_.prompts[0].text, c.message);
    EXPECT_EQ(GetFocus(), c.focus(W()));
    EXPECT_EQ(StatusPaneText(W().StatusBar), u"before");  // no run
    EXPECT_EQ(WindowText(W().ButtonStart), u"开始查询");
  }
}

// A stop click arrives as a message inside the run's pump, followed by a
// second click while the stopped run unwinds.
TEST_F(QueryWindowTest, StopClickDuringARun) {
  TempDir tree;
  WriteDays(tree, 5, 3);
  SetInputs(tree, year{2024} / 3 / 1, year{2024} / 3 / 5);
  bool clicked = false;
  bool stoppedInPump = false;
  W().onPump = [&](int) {
    // The bar reaches 3 before any row of day 3 is kept, so stopping here leaves two days of three
    // lines, 6 rows.
    if (!clicked && W().ProgressBar1.Position() == 3) {
      clicked = true;
      // Posted, because the hook runs ahead of the real pump, which then takes both clicks from
      // the queue in this order.
      PostMessageW(W().ButtonStart, BM_CLICK, 0, 0);
      PostMessageW(W().ButtonStart, BM_CLICK, 0, 0);  // ignored while stopping
    } else if (clicked && !stoppedInPump) {
      // The first pump after the stop: the querying flag is already down, but the button keeps its
      // stop caption until the run has unwound.
      stoppedInPump = true;
      EXPECT_FALSE(g_boQuerying);
      EXPECT_EQ(WindowText(W().ButtonStart), u"停止查询");
    }
  };
  Click(W().ButtonStart);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(QueryRunActive());
  // The stop flag outlives the stopped run; the next start clears it, as the end of this test
  // checks.
  EXPECT_TRUE(g_boStopQuery);
  ASSERT_EQ(ListCount(W().ListView.Handle()), 6);  // days 1 and 2 only
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(ListText(W().ListView.Handle(), row, 1), u"捡取物品");
    // Integer division maps rows 0 to 2 to day 0 and rows 3 to 5 to day 1.
    EXPECT_EQ(ListText(W().ListView.Handle(), row, 5),
              u"人物" + platform::FromUtf8(std::to_string(row / 3)));
  }
  EXPECT_TRUE(IsFinishedText(StatusPaneText(W().StatusBar)));
  EXPECT_EQ(WindowText(W().ButtonStart), u"开始查询");
  EXPECT_FALSE(IsWindowVisible(W().Panel2.Handle()));

  // The next click starts a fresh, complete run.
  W().onPump = nullptr;
  Click(W().ButtonStart);
  EXPECT_EQ(ListCount(W().ListView.Handle()), 15);
  EXPECT_FALSE(g_boStopQuery);
}

TEST_F(QueryWindowTest, CloseDuringARunIsDeferred) {
  TempDir tree;
  WriteDays(tree, 3, 2);
  SetInputs(tree, year{2024} / 3 / 1, year{2024} / 3 / 3);
  // The handle is copied so that IsWindow can still be asked about it once the window is
  // destroyed.
  HWND hwnd = W().Handle();
  bool closeAsked = false;
  std::vector<bool> aliveAfterClose;
  W().onPump = [&](int pump) {
    // This comes before the close is posted, so pump 1 records nothing and each entry describes
    // the window after the request.
    if (closeAsked) aliveAfterClose.push_back(IsWindow(hwnd) && IsWindowVisible(hwnd));
    if (pump == 1) {
      closeAsked = true;
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }
  };
  Click(W().ButtonStart);
  // More than two later pumps show that the run went on instead of ending at the close.
  EXPECT_GT(aliveAfterClose.size(), 2u);
  EXPECT_EQ(std::count(aliveAfterClose.begin(), aliveAfterClose.end(), false), 0);
  // The run went on to the end, then the window was destroyed, freeing the rows.
  EXPECT_FALSE(QueryRunActive());
  // The text comes from the window object, which outlives its handle; the status bar control is
  // gone by now.
  EXPECT_TRUE(IsFinishedText(W().StatusText()));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(g_LogDataList.Count(), 0u);
}

TEST_F(QueryWindowTest, CloseAfterAStoppedRunStillCloses) {
  TempDir tree;
  WriteDays(tree, 4, 2);
  SetInputs(tree, year{2024} / 3 / 1, year{2024} / 3 / 4);
  HWND hwnd = W().Handle();
  W().onPump = [&](int pump) {
    if (pump == 1) {
      // The close is handled first and has to wait for the run; the stop click then ends that run
      // early. The waiting close must still be carried out, not lost with the stop.
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      PostMessageW(W().ButtonStart, BM_CLICK, 0, 0);
    }
  };
  Click(W().ButtonStart);
  EXPECT_FALSE(QueryRunActive());
  EXPECT_TRUE(g_boStopQuery);
  EXPECT_FALSE(IsWindow(hwnd));
}
