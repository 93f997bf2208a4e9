// The main window: start-up state, layout at two DPIs, tab order, the
// all-actions item, the coupled dates, the folder chooser and the progress bars.

#include <chrono>

#include "logdata/actions.h"
#include "query/row_text.h"
#include "query/window_caption.h"
#include "win32_test_support.h"

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

TDate Day(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

// Takes the marks of the whole list, so a comparison also catches an item that changed when it
// should not have.
std::vector<bool> CheckStates(const TCheckList& list) {
  std::vector<bool> states;
  for (int i = 0; i < list.Count(); ++i) states.push_back(list.Checked(i));
  return states;
}

std::vector<bool> AllStates(bool checked) { return std::vector<bool>(kCmdCount, checked); }

// A point on item `row`'s check box, found by the control's own hit test.
POINT CheckBoxPoint(HWND list, int row) {
  // The left field tells LVM_GETITEMRECT which rectangle to return; the call then overwrites it.
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
  // Walks up to 40 pixels from the row's left edge, at half its height, and stops at the first
  // pixel that the control counts as its state icon. No offset of the box has to be assumed.
  for (int x = bounds.left; x < bounds.left + 40; ++x) {
    LVHITTESTINFO hit{};
    hit.pt = {x, (bounds.top + bounds.bottom) / 2};
    if (ListView_HitTest(list, &hit) == row && (hit.flags & LVHT_ONITEMSTATEICON)) return hit.pt;
  }
  // Marks the test as failed but does not stop it; the caller goes on with the point 0, 0.
  ADD_FAILURE() << "no check box on item " << row;
  return {};
}

// The point is in the control's client coordinates, as the mouse messages expect.
void LeftClick(HWND hwnd, POINT at) {
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void ClickCheckBox(HWND list, int row) { LeftClick(list, CheckBoxPoint(list, row)); }

// Clicks 8 pixels into the label, which starts to the right of the check box, so the row is hit
// without its box.
void ClickItemText(HWND list, int row) {
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
  LeftClick(list, POINT{label.left + 8, (label.top + label.bottom) / 2});
}

void Key(HWND hwnd, UINT key) {
  SendMessageW(hwnd, WM_KEYDOWN, key, 0);
  // The two top bits of lParam are set as in a real key release: the key was down before and is
  // now going up.
  SendMessageW(hwnd, WM_KEYUP, key, 0xC0000000);
}

// What lies between the panel and the status bar, and the status bar's top,
// are measured from the client area's bottom: 576 and 649 at 96 DPI.
constexpr int kMiddle = -2;
// Both marks are negative but differ from -1, so the layout test can tell a place measured from
// the bottom from one left open.
constexpr int kStatusTop = -3;

// One row of the layout table. The last two numbers of rect are the width and height, not the
// right and bottom edges. The control is fetched through a function, so the same row can be looked
// up again after the DPI change; a null text is not compared.
struct TPlace {
  const char* name;
  HWND (*control)(TFrmMain&);
  RECT rect;  // -1 for what the test leaves open
  const char16_t* text;
};

}  // namespace

TEST_F(WindowTest, StartUpState) {
  EXPECT_EQ(FrmMain, &W());
  EXPECT_EQ(WindowText(W().Handle()), u"(64位)" + DesignCaption());
  EXPECT_EQ(DesignCaption(), u"Zorvik引擎日记查询工具 [www.zorvik.example]");
  EXPECT_EQ(WindowText(W().EditBaseDir.Handle()), u"D:\\VornServer\\LogServer\\BaseDir");
  EXPECT_EQ(W().BeginDate(), LocalToday());
  EXPECT_EQ(W().EndDate(), LocalToday());
  SYSTEMTIME shown{};
  // Asks the control as well as the window, since the stored date and the displayed one are
  // separate and have to agree.
  ASSERT_EQ(DateTime_GetSystemtime(W().DateTimeEditBegin.Handle(), &shown), DWORD{GDT_VALID});
  EXPECT_EQ(year{shown.wYear} / month{shown.wMonth} / day{shown.wDay}, LocalToday());
  // DTS_SHORTDATEFORMAT is the absence of the long date and time formats.
  EXPECT_EQ(GetWindowLongW(W().DateTimeEditBegin.Handle(), GWL_STYLE) &
                (DTS_LONGDATEFORMAT | DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT),
            0);

  const std::u16string kinds[] = {u"无条件", u"人物名称", u"物品名称",
                                  u"物品ID", u"交易对象", u"地图名称"};
  for (HWND box : {W().ComboBoxCondition, W().ComboBoxCondition2}) {
    // The low two bits of the style hold the combo box type, so they are compared as one value:
    // CBS_DROPDOWNLIST is 3, which contains the bits of both other types.
    EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
    // Asserted, because the loop below reads all six items.
    ASSERT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 6);
    for (int i = 0; i < 6; ++i) {
      // CB_GETLBTEXT is not told the buffer's size, so the array has to be longer than the longest
      // item text.
      wchar_t item[32] = {};
      SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(item)), kinds[i]);
    }
  }
  // The two conditions are numbered 1 and 2, not from 0.
  EXPECT_EQ(W().ConditionKind(1), 0);
  EXPECT_EQ(W().ConditionKind(2), 0);
  EXPECT_EQ(WindowText(W().EditSearch), u"");
  EXPECT_EQ(WindowText(W().EditSearch2), u"");
  EXPECT_EQ(WindowText(W().ButtonStart), u"开始查询");
  EXPECT_EQ(StatusPaneText(W().StatusBar), u"");
  EXPECT_FALSE(IsWindowVisible(W().Panel2.Handle()));
  EXPECT_EQ(ListCount(W().ListView.Handle()), 0);
  EXPECT_EQ(W().ProgressBar1.Max(), 0);
  EXPECT_EQ(W().ProgressBar1.Position(), 0);
  EXPECT_EQ(W().ProgressBar2.Max(), 0);

  // The list mirrors g_CmdList index by index. The count is asserted first because the loop uses
  // the same index for both.
  ASSERT_EQ(W().CheckListBox.Count(), kCmdCount);
  for (int i = 0; i < kCmdCount; ++i) {
    EXPECT_EQ(ListText(W().CheckListBox.Handle(), i, 0), g_CmdList[i].Text);
  }
  EXPECT_EQ(ListText(W().CheckListBox.Handle(), 0, 0), u"全部动作");
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(true));
  EXPECT_EQ(W().CheckListBox.Selected(), 0);
  EXPECT_TRUE(GetWindowLongW(W().CheckListBox.Handle(), GWL_STYLE) & LVS_SINGLESEL);

  LOGFONTW font{};
  GetObjectW(W().Font(), sizeof font, &font);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(font.lfFaceName)), u"宋体");
  // A negative height means the character height without internal leading: 12 pixels, or 9 points
  // at 96 DPI.
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  for (HWND control : {W().ListView.Handle(), W().ButtonStart, W().EditBaseDir.Handle(),
                       W().CheckListBox.Handle(), W().Label1}) {
    // Compares handles, not font properties: the controls share the window's one font object
    // instead of holding copies.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), W().Font());
  }
  RECT client;
  GetClientRect(W().Handle(), &client);
  EXPECT_EQ(client.right, 1027);
  EXPECT_EQ(client.bottom, 668);
}

// Positions at 96 DPI, and the same scaled by 1.5 after a move to a 144 DPI monitor.
TEST_F(WindowTest, ControlsHaveTheirTextsAndPlacesAtBothDpis) {
  // Each rectangle is left, top, width, height at 96 DPI. The list, for example, starts at 145 and
  // is 882 wide, which ends it at the window's client width of 1027.
  const TPlace places[] = {
      {"Label5", [](TFrmMain& w) { return w.Label5; }, {16, 16, -1, -1}, u"BaseDir目录:"},
      {"EditBaseDir",
       [](TFrmMain& w) { return w.EditBaseDir.Handle(); },
       {88, 13, 385, 20},
       nullptr},
      {"EditBaseDirButton",
       [](TFrmMain& w) { return w.EditBaseDir.Button(); },
       {-1, 0, 15, -1},
       nullptr},
      {"Label1", [](TFrmMain& w) { return w.Label1; }, {16, 47, -1, -1}, u"开始日期:"},
      {"DateTimeEditBegin",
       [](TFrmMain& w) { return w.DateTimeEditBegin.Handle(); },
       {76, 44, 109, 20},
       nullptr},
      {"Label2", [](TFrmMain& w) { return w.Label2; }, {200, 47, -1, -1}, u"结束日期:"},
      {"DateTimeEditEnd",
       [](TFrmMain& w) { return w.DateTimeEditEnd.Handle(); },
       {260, 44, 109, 20},
       nullptr},
      {"Label3", [](TFrmMain& w) { return w.Label3; }, {376, 47, -1, -1}, u"查询条件1:"},
      {"ComboBoxCondition",
       [](TFrmMain& w) { return w.ComboBoxCondition; },
       {436, 44, 101, 20},
       nullptr},
      {"EditSearch", [](TFrmMain& w) { return w.EditSearch; }, {543, 44, 103, 20}, nullptr},
      {"Label4", [](TFrmMain& w) { return w.Label4; }, {656, 47, -1, -1}, u"查询条件2:"},
      {"ComboBoxCondition2",
       [](TFrmMain& w) { return w.ComboBoxCondition2; },
       {716, 44, 101, 20},
       nullptr},
      {"EditSearch2", [](TFrmMain& w) { return w.EditSearch2; }, {823, 44, 103, 20}, nullptr},
      {"ButtonStart", [](TFrmMain& w) { return w.ButtonStart; }, {936, 42, 65, 25}, u"开始查询"},
      {"Panel", [](TFrmMain& w) { return w.Panel.Handle(); }, {0, 0, 1027, 73}, nullptr},
      {"Panel1", [](TFrmMain& w) { return w.Panel1.Handle(); }, {0, 73, 145, kMiddle}, nullptr},
      {"ListView",
       [](TFrmMain& w) { return w.ListView.Handle(); },
       {145, 73, 882, kMiddle},
       nullptr},
      {"StatusBar", [](TFrmMain& w) { return w.StatusBar; }, {0, kStatusTop, 1027, 19}, nullptr},
  };
  // The order matters: 96 DPI is checked on the window as created, and the same window is then
  // moved to 144.
  for (const UINT dpi : {96u, 144u}) {
    if (dpi != 96) {
      // As the system reports a move to a monitor of this DPI; the frame
      // keeps the test screen's sizes.
      RECT window;
      RECT client;
      GetWindowRect(W().Handle(), &window);
      GetClientRect(W().Handle(), &client);
      const TDpiScale scaled{dpi};
      // Adds only the growth of the client area to the outer size. For the height at 144 DPI, 668
      // becomes 1002, so the window gets 334 pixels taller while its frame stays the same.
      RECT suggested{window.left, window.top, window.right + scaled(1027) - client.right,
                     window.bottom + scaled(668) - client.bottom};
      // The system passes the new DPI in both words of wParam and the suggested window rectangle
      // through lParam.
      SendMessageW(W().Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    const TDpiScale s{dpi};
    for (const TPlace& place : places) {
      SCOPED_TRACE(std::string(place.name) + " at " + std::to_string(dpi) + " DPI");
      HWND control = place.control(W());
      const RECT actual = PlaceInParent(control);
      const RECT& want = place.rect;
      if (want.left >= 0) {
        EXPECT_EQ(actual.left, s(want.left));
      }
      if (want.top == kStatusTop) {
        // The parts are scaled one by one and then subtracted, as the layout does. Scaling the
        // difference, 649, could be a pixel off because of rounding.
        EXPECT_EQ(actual.top, s(668) - s(19));
      } else if (want.top >= 0) {
        EXPECT_EQ(actual.top, s(want.top));
      }
      if (want.right >= 0) {
        EXPECT_EQ(actual.right - actual.left, s(want.right));
      }
      if (want.bottom == kMiddle) {
        // At 96 DPI this is 668 - 73 - 19 = 576, the height left between the top panel and the
        // status bar.
        EXPECT_EQ(actual.bottom - actual.top, s(668) - s(73) - s(19));
      } else if (want.bottom >= 0) {
        EXPECT_EQ(actual.bottom - actual.top, s(want.bottom));
      }
      if (place.text) {
        EXPECT_EQ(WindowText(control), place.text);
      }
    }
    RECT client;
    GetClientRect(W().Handle(), &client);
    EXPECT_EQ(client.right, s(1027));
    EXPECT_EQ(client.bottom, s(668));
    for (int column = 0; column < kColumnCount; ++column) {
      // Column widths have to be scaled too; a list view does not do that by itself when the DPI
      // changes.
      EXPECT_EQ(ListView_GetColumnWidth(W().ListView.Handle(), column), s(kColumnWidths[column]));
    }
    int parts[2] = {};
    SendMessageW(W().StatusBar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    // SB_GETPARTS returns the right edge of each pane, so this is where the first pane ends.
    EXPECT_EQ(parts[0], s(600));
    LOGFONTW font{};
    GetObjectW(W().Font(), sizeof font, &font);
    // Twelve pixels at 96 DPI become 18 at 144, again as a negative height.
    EXPECT_EQ(font.lfHeight, -s(12));
  }
}

TEST_F(WindowTest, ProgressPanelTakesItsPlaceWhenShown) {
  W().ShowProgressPanel(true);
  EXPECT_TRUE(IsWindowVisible(W().Panel2.Handle()));
  const RECT panel = PlaceInParent(W().Panel2.Handle());
  // The panel takes its 33 pixels from the list: the list shrinks from 576 to 543, the panel
  // starts at 73 + 543 = 616 and ends at 649, where the status bar begins.
  EXPECT_EQ(panel.top, 73 + 543);
  EXPECT_EQ(panel.bottom - panel.top, 33);
  const RECT list = PlaceInParent(W().ListView.Handle());
  EXPECT_EQ(list.top, 73);
  EXPECT_EQ(list.bottom - list.top, 543);
  // The check list lies one pixel inside its panel on every side: 145 by 543 leaves 143 by 541.
  const RECT checks = PlaceInParent(W().CheckListBox.Handle());
  EXPECT_EQ(checks.left, 1);
  EXPECT_EQ(checks.top, 1);
  EXPECT_EQ(checks.right - checks.left, 143);
  EXPECT_EQ(checks.bottom - checks.top, 541);
  const RECT bar1 = PlaceInParent(W().ProgressBar1.Handle());
  const RECT bar2 = PlaceInParent(W().ProgressBar2.Handle());
  // The same one-pixel edge holds here: 1 + 1025 + 1 = 1027 across, and 15 + 17 + 1 = 33 down.
  EXPECT_EQ(bar1.left, 1);
  EXPECT_EQ(bar1.top, 15);
  EXPECT_EQ(bar1.right - bar1.left, 1025);
  EXPECT_EQ(bar1.bottom - bar1.top, 17);
  // The second bar sits directly on top of the first and is also 17 high, so it begins 2 pixels
  // above the panel's top edge, where the panel clips it.
  EXPECT_EQ(bar2.top, -2);
  EXPECT_EQ(bar2.bottom, bar1.top);
  W().ShowProgressPanel(false);
  EXPECT_FALSE(IsWindowVisible(W().Panel2.Handle()));
  // Once the panel is hidden, the list takes the space back and reaches down to the status bar
  // again.
  EXPECT_EQ(PlaceInParent(W().ListView.Handle()).bottom, 649);
}

TEST_F(WindowTest, TabOrder) {
  // The first control is repeated at the end, so the last step checks that the focus wraps around.
  // ComboBoxCondition2 comes after the start button although it stands to the left of it.
  const HWND order[] = {W().DateTimeEditBegin.Handle(),
                        W().DateTimeEditEnd.Handle(),
                        W().ComboBoxCondition,
                        W().EditSearch,
                        W().ButtonStart,
                        W().ComboBoxCondition2,
                        W().EditSearch2,
                        W().EditBaseDir.Handle(),
                        W().ListView.Handle(),
                        W().CheckListBox.Handle(),
                        W().DateTimeEditBegin.Handle()};
  SetForegroundWindow(W().Handle());
  SetFocus(order[0]);
  // The focus may be on a window inside the control, so a child counts as well.
  const auto holds = [](HWND control) {
    HWND focus = GetFocus();
    return focus == control || IsChild(control, focus);
  };
  ASSERT_TRUE(holds(order[0]));
  for (std::size_t i = 1; i < std::size(order); ++i) {
    // Hands the Tab key straight to the dialog navigation without using the message queue. It is
    // addressed to whatever has the focus now, so each step starts where the previous one ended.
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(W().Handle(), &tab));
    EXPECT_TRUE(holds(order[i])) << "step " << i;
  }
}

TEST_F(WindowTest, AllActionsItemByMouseOnItsBox) {
  HWND list = W().CheckListBox.Handle();
  // Item 0 is selected and checked from the start, so the click clears it and the window passes
  // its new state on to every item.
  ClickCheckBox(list, 0);
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(false));
  ClickCheckBox(list, 0);
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(true));

  // Another item's box selects that item first and changes it alone.
  ClickCheckBox(list, 5);
  // The click has to move the selection as well as the mark; item 0 keeps its mark although not
  // all items are checked any more.
  EXPECT_EQ(W().CheckListBox.Selected(), 5);
  std::vector<bool> expected = AllStates(true);
  expected[5] = false;
  EXPECT_EQ(CheckStates(W().CheckListBox), expected);

  // Back on item 0's box: its new state reaches every item, item 5 included.
  ClickCheckBox(list, 0);
  EXPECT_EQ(W().CheckListBox.Selected(), 0);
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(false));
}

TEST_F(WindowTest, AllActionsItemByItsTextThenSpace) {
  HWND list = W().CheckListBox.Handle();
  // Clears one item beforehand, so the list is mixed and it would show if selecting item 0 spread
  // its state.
  ClickCheckBox(list, 7);
  ASSERT_FALSE(W().CheckListBox.Checked(7));

  ClickItemText(list, 0);
  EXPECT_EQ(W().CheckListBox.Selected(), 0);
  std::vector<bool> expected = AllStates(true);
  expected[7] = false;
  EXPECT_EQ(CheckStates(W().CheckListBox), expected);  // selecting by the text checks nothing

  SetFocus(list);
  Key(list, VK_SPACE);
  // Item 0 was checked, so the space key clears it and all others follow; the next press checks
  // them all, item 7 included.
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(false));
  Key(list, VK_SPACE);
  EXPECT_EQ(CheckStates(W().CheckListBox), AllStates(true));

  // The space key on another item toggles that item alone.
  Key(list, VK_DOWN);
  // The down key moved the selection by one, so the next space key acts on item 1.
  ASSERT_EQ(W().CheckListBox.Selected(), 1);
  Key(list, VK_SPACE);
  expected = AllStates(true);
  expected[1] = false;
  EXPECT_EQ(CheckStates(W().CheckListBox), expected);
}

TEST_F(WindowTest, MarksSetFromCodeDoNotRunTheHandler) {
  // Clearing item 0 from code must stay with item 0. Only a change made by the user spreads to the
  // other items.
  W().CheckListBox.SetChecked(0, false);
  std::vector<bool> expected = AllStates(true);
  expected[0] = false;
  EXPECT_EQ(CheckStates(W().CheckListBox), expected);
  EXPECT_TRUE(W().ActionChecked(3));
  EXPECT_FALSE(W().ActionChecked(0));
  // kCmdCount is one past the last index; it is answered with false instead of being read.
  EXPECT_FALSE(W().ActionChecked(kCmdCount));
}

// One change to a pair of dates. editBegin chooses the picker that receives newDate; the other
// picker may only move as a consequence.
struct TDateCase {
  const char* name;
  TDate begin, end;
  bool editBegin;
  TDate newDate, expectedBegin, expectedEnd;
};

TEST_F(WindowTest, DateCoupling) {
  const TDate d5 = Day(2024, 3, 5), d10 = Day(2024, 3, 10), d11 = Day(2024, 3, 11);
  const TDateCase cases[] = {
      {"begin one day past end", d10, d10, true, d11, d11, d11},
      {"begin onto end", d5, d10, true, d10, d10, d10},
      {"begin earlier", d5, d10, true, Day(2024, 3, 1), Day(2024, 3, 1), d10},
      {"begin a year on", d5, d10, true, Day(2025, 1, 2), Day(2025, 1, 2), Day(2025, 1, 2)},
      {"end before begin", d5, d10, false, Day(2024, 3, 4), d5, d5},
      {"end onto begin", d5, d10, false, d5, d5, d5},
      {"end later", d5, d10, false, Day(2024, 4, 1), d5, Day(2024, 4, 1)},
  };
  for (const TDateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A far-off end date leaves room to set any begin date without pushing the end along.
    W().DateTimeEditEnd.SetDate(Day(2099, 1, 1));
    W().DateTimeEditBegin.SetDate(c.begin);
    // The end comes after the begin. Following the case that leaves both dates at 2 January 2025,
    // an end of 10 March 2024 set first would be pulled up to the old begin.
    W().DateTimeEditEnd.SetDate(c.end);
    // Asserted, because a wrong starting pair would make the result of the change meaningless.
    ASSERT_EQ(W().BeginDate(), c.begin);
    ASSERT_EQ(W().EndDate(), c.end);
    (c.editBegin ? W().DateTimeEditBegin : W().DateTimeEditEnd).SetDate(c.newDate);
    // The begin date has the last word: moved past the end, it takes the end along, but an end
    // moved before it is put back. With 5 and 10 March, setting the end to 4 March gives 5 and 5.
    EXPECT_EQ(W().BeginDate(), c.expectedBegin);
    EXPECT_EQ(W().EndDate(), c.expectedEnd);
    SYSTEMTIME shown{};
    // The corrected end date must also be shown by the control, not just stored by the window.
    DateTime_GetSystemtime(W().DateTimeEditEnd.Handle(), &shown);
    EXPECT_EQ(year{shown.wYear} / month{shown.wMonth} / day{shown.wDay}, c.expectedEnd);
  }
}

// The user's change arrives as the control's notification.
TEST_F(WindowTest, DateCouplingFromTheControl) {
  W().DateTimeEditBegin.SetDate(Day(2024, 3, 10));
  W().DateTimeEditEnd.SetDate(Day(2024, 3, 10));
  // Acts out a user's change in two steps: the control is given the date, then its parent is sent
  // the notification, so both already agree when the handler runs.
  const auto userSets = [](TDatePicker& picker, TDate date) {
    const std::chrono::year_month_day ymd{date};
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = picker.Handle();
    // The parent receives the control's id twice, in the header and in wParam, as with a real
    // notification.
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(picker.Handle()));
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    change.st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    change.st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    change.st.wHour = 13;  // the time of day plays no part
    DateTime_SetSystemtime(picker.Handle(), GDT_VALID, &change.st);
    SendMessageW(GetParent(picker.Handle()), WM_NOTIFY, change.nmhdr.idFrom,
                 reinterpret_cast<LPARAM>(&change));
  };
  // Begin moves past the end of 10 March, so the end follows it to the 11th.
  userSets(W().DateTimeEditBegin, Day(2024, 3, 11));
  EXPECT_EQ(W().BeginDate(), Day(2024, 3, 11));
  EXPECT_EQ(W().EndDate(), Day(2024, 3, 11));
  // The 9th lies before the begin date, so the end returns to the 11th.
  userSets(W().DateTimeEditEnd, Day(2024, 3, 9));
  EXPECT_EQ(W().EndDate(), Day(2024, 3, 11));
  userSets(W().DateTimeEditEnd, Day(2024, 3, 12));
  EXPECT_EQ(W().EndDate(), Day(2024, 3, 12));
}

// The user's keys on the real controls: the field the right arrow selects
// (whichever the locale's order makes it) up or down.
TEST_F(WindowTest, DateCouplingByKeyboard) {
  const TDate start = Day(2024, 3, 10);
  W().DateTimeEditBegin.SetDate(start);
  W().DateTimeEditEnd.SetDate(start);
  SetForegroundWindow(W().Handle());
  HWND begin = W().DateTimeEditBegin.Handle();
  HWND end = W().DateTimeEditEnd.Handle();
  SetFocus(begin);
  // The right arrow picks a date field. Raising the day, month or year of 10 March 2024 gives a
  // later date in each case, so the test asks only for "later" and not for an exact date.
  Key(begin, VK_RIGHT);
  Key(begin, VK_UP);
  const TDate moved = W().BeginDate();
  EXPECT_GT(moved, start);
  EXPECT_EQ(W().EndDate(), moved);

  SetFocus(end);
  Key(end, VK_RIGHT);
  // Both dates are equal here, so lowering any field puts the end before the begin and the
  // coupling has to undo it.
  Key(end, VK_DOWN);
  EXPECT_EQ(W().EndDate(), moved);  // back on the begin date
  // The control changed its own display on the key press, so it has to be checked that the
  // correction was written back to it.
  SYSTEMTIME shown{};
  DateTime_GetSystemtime(end, &shown);
  EXPECT_EQ(year{shown.wYear} / month{shown.wMonth} / day{shown.wDay}, moved);
  // Upwards the end is free, and the begin date does not follow.
  Key(end, VK_UP);
  EXPECT_GT(W().EndDate(), moved);
  EXPECT_EQ(W().BeginDate(), moved);
}

TEST_F(WindowTest, FolderChooserStartsAtAnExistingFolder) {
  // Two different folders, so the start folder passed to the dialog cannot be mistaken for the
  // answer it gives.
  TempDir base;
  TempDir other;
  const std::u16string start = PathText(base.Path());
  const std::u16string chosen = PathText(other.Path());
  SetWindowTextU16(W().EditBaseDir.Handle(), start);
  dialogs_.folderAnswer = chosen;
  Click(W().EditBaseDir.Button());
  EXPECT_EQ(dialogs_.folderDialogs, 1);
  EXPECT_EQ(dialogs_.folderTitle, u"请选择日记目录");
  EXPECT_EQ(dialogs_.folderStart, start);
  EXPECT_EQ(WindowText(W().EditBaseDir.Handle()), chosen);
}

TEST_F(WindowTest, FolderChooserWithoutAFolderAndCancelled) {
  // A missing folder, an empty text and the start-up text. The last one counts as missing too, so
  // the test needs a machine without that folder.
  for (const std::u16string text :
       {u"C:\\no\\such\\folder\\here", u"", u"D:\\VornServer\\LogServer\\BaseDir"}) {
    SCOPED_TRACE(Utf8(text));
    // The recorder lives as long as the test, so its counter is reset for each text.
    dialogs_.folderDialogs = 0;
    SetWindowTextU16(W().EditBaseDir.Handle(), text);
    // No answer means that the user cancelled the dialog.
    dialogs_.folderAnswer.reset();
    Click(W().EditBaseDir.Button());
    EXPECT_EQ(dialogs_.folderDialogs, 1);
    // A folder that does not exist is not offered as the starting point; the dialog gets an empty
    // one instead.
    EXPECT_EQ(dialogs_.folderStart, u"");
    EXPECT_EQ(WindowText(W().EditBaseDir.Handle()), text);

    std::u16string folder = text;
    // The string goes in as the start folder and comes out as the choice, so a cancelled call must
    // return false and leave it unchanged.
    EXPECT_FALSE(W().BrowseForFolderDlg(u"请选择日记目录", folder, W().Handle()));
    EXPECT_EQ(folder, text);
  }
}

TEST_F(WindowTest, ProgressBarsKeepPositionWithinMaximum) {
  // Reads position and upper limit from the control itself; PBM_GETRANGE with FALSE returns the
  // upper limit.
  const auto shown = [](HWND bar) {
    return std::pair{static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)),
                     static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0))};
  };
  W().SetProgressPosition(TProgressBar::Days, 0);
  W().SetProgressMax(TProgressBar::Days, 4);
  W().SetProgressPosition(TProgressBar::Days, 3);
  EXPECT_EQ(W().ProgressBar1.Position(), 3);
  EXPECT_EQ(shown(W().ProgressBar1.Handle()), std::pair(3, 4));
  // 9 is above the maximum of 4, so the position stops at 4.
  W().SetProgressPosition(TProgressBar::Days, 9);
  EXPECT_EQ(W().ProgressBar1.Position(), 4);
  // Lowering the maximum takes the position along, from 4 down to 2.
  W().SetProgressMax(TProgressBar::Days, 2);
  EXPECT_EQ(W().ProgressBar1.Position(), 2);
  EXPECT_EQ(shown(W().ProgressBar1.Handle()), std::pair(2, 2));
  W().SetProgressMax(TProgressBar::Files, 0);
  EXPECT_EQ(W().ProgressBar2.Max(), 0);
  EXPECT_EQ(shown(W().ProgressBar2.Handle()), std::pair(0, 1));  // an empty bar
  // The other bar keeps its maximum, so the two are set independently.
  EXPECT_EQ(W().ProgressBar1.Max(), 2);
}

TEST_F(WindowTest, WindowOperations) {
  // The spaces around the text have to survive: the window returns what was typed and leaves
  // trimming to its callers.
  SetWindowTextU16(W().EditBaseDir.Handle(), u" C:\\tmp ");
  SendMessageW(W().ComboBoxCondition, CB_SETCURSEL, 3, 0);
  SetWindowTextU16(W().EditSearch, u" 12 ");
  // Removes the selection from the combo box, which the window then reports as kind -1.
  SendMessageW(W().ComboBoxCondition2, CB_SETCURSEL, WPARAM(-1), 0);
  SetWindowTextU16(W().EditSearch2, u"x");
  EXPECT_EQ(W().BaseDirText(), u" C:\\tmp ");
  EXPECT_EQ(W().ConditionKind(1), 3);
  EXPECT_EQ(W().ConditionText(1), u" 12 ");
  EXPECT_EQ(W().ConditionKind(2), -1);
  EXPECT_EQ(W().ConditionText(2), u"x");

  W().ShowPrompt(u"请选择查询动作 ！！！");
  ASSERT_EQ(dialogs_.prompts.size(), 1u);
  EXPECT_EQ(dialogs_.prompts[0].caption, u"提示信息");
  EXPECT_EQ(dialogs_.prompts[0].text, u"请选择查询动作 ！！！");

  // The window is brought to the front first, as the focus checks below depend on it being active.
  SetForegroundWindow(W().Handle());
  const std::pair<TFocusTarget, HWND> targets[] = {
      {TFocusTarget::EditSearch, W().EditSearch},
      {TFocusTarget::EditSearch2, W().EditSearch2},
      {TFocusTarget::CheckListBox, W().CheckListBox.Handle()},
      {TFocusTarget::EditBaseDir, W().EditBaseDir.Handle()}};
  for (const auto& [target, control] : targets) {
    W().SetFocus(target);
    EXPECT_EQ(GetFocus(), control);
  }
  W().SetStatusText(u"正在查询:C:\\a\\b");
  EXPECT_EQ(StatusPaneText(W().StatusBar), u"正在查询:C:\\a\\b");
  W().SetStartCaption(u"停止查询");
  EXPECT_EQ(WindowText(W().ButtonStart), u"停止查询");
}

TEST_F(WindowTest, CloseOutsideARunDestroysTheWindow) {
  // The handle is kept beforehand, since the window object may no longer have it once the window
  // is destroyed.
  HWND hwnd = W().Handle();
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, DestructionFreesTheResults) {
  // Added directly to the global list, without a query, so that there is something to free.
  g_LogDataList.Add(MakeRecord(1, u"a", u"b", 2));
  // From here on the window object is gone, so only the globals are looked at.
  window_.reset();
  EXPECT_EQ(g_LogDataList.Count(), 0u);
  EXPECT_EQ(FrmMain, nullptr);
}
