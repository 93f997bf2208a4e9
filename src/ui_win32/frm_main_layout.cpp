// The controls of the main window, their places, texts and tab order.

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "query/main_window_layout.h"
#include "ui_win32/frm_main.h"
#include "ui_win32/win32_text.h"
#include "ui_win32/window_text.h"

namespace {

// TPanel::InnerRect shrinks its area by the same one pixel, so the two must change together.
constexpr int kBevel = 1;  // the panels' raised edge, in device pixels at any DPI
// Added to the closed height before scaling: a box 20 high is given s(220), which leaves 200
// design units for the open list.
constexpr int kComboListHeight = 200;

// Both boxes are filled in this order and do not sort, so an entry's place here is its item index,
// 0 to 5. Reordering the entries changes what a selected index stands for.
constexpr const char16_t* kConditionKinds[] = {u"无条件", u"人物名称", u"物品名称",
                                               u"物品ID", u"交易对象", u"地图名称"};

// For a child window the menu argument of CreateWindowExW carries the control identifier. Widening
// through INT_PTR first gives the integer the size of a pointer.
HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// Creates the child at zero size; the layout methods give it its place later. The text is copied
// because a string view need not end in a null, which the window call requires.
HWND MakeControl(DWORD exStyle, const wchar_t* className, std::u16string_view text, DWORD style,
                 HWND parent, int id) {
  const std::u16string caption(text);
  HWND hwnd = CreateWindowExW(exStyle, className, Wide(caption), WS_CHILD | WS_VISIBLE | style, 0,
                              0, 0, 0, parent, ControlId(id), GetModuleHandleW(nullptr), nullptr);
  // Callers store the handle without testing it, so a failure has to leave by exception.
  if (!hwnd) throw std::runtime_error("CreateWindowEx failed for a control");
  return hwnd;
}

HWND MakeConditionBox(HWND parent, int id) {
  HWND box =
      MakeControl(0, WC_COMBOBOXW, u"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, parent, id);
  for (const char16_t* kind : kConditionKinds) {
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
  }
  return box;
}

// Takes design units, which are pixels at 96 DPI, and scales each value on its own: at 144 DPI a
// left of 16 becomes 24.
void Place(HWND hwnd, const TDpiScale& s, int left, int top, int width, int height) {
  MoveWindow(hwnd, s(left), s(top), s(width), s(height), TRUE);
}

// A label as wide and high as its text in the window's font.
void PlaceLabel(HWND label, HFONT font, const TDpiScale& s, int left, int top) {
  const std::u16string text = WindowText(label);
  HDC dc = GetDC(label);
  // A fresh device context holds the system's default font, not the one set on the label, so the
  // font must be selected before measuring. The old one goes back in before the context is
  // released.
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  // The measured size is already in device pixels and must not be scaled again; only the position
  // is in design units.
  MoveWindow(label, s(left), s(top), size.cx, size.cy, TRUE);
}

// A drop-down list whose closed box is `height` high, its list below it. The
// box's height follows its field's, which the systems count differently
// (wine reports two pixels more than it was given): step until it fits.
void PlaceComboBox(HWND box, const TDpiScale& s, int left, int top, int width, int height) {
  MoveWindow(box, s(left), s(top), s(width), s(height + kComboListHeight), TRUE);
  // Item -1 addresses the closed box's field, not a row of the list.
  int field = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, WPARAM(-1), 0));
  // Three steps bound the loop in case the box does not follow its field's height one to one.
  for (int step = 0; step < 3; ++step) {
    RECT closed;
    GetWindowRect(box, &closed);
    // Negative when the box is too high: with 20 wanted and 22 measured, missing is -2 and a field
    // of 14 is set to 12.
    const int missing = s(height) - (closed.bottom - closed.top);
    if (missing == 0 || field + missing <= 0) break;
    field += missing;
    SendMessageW(box, CB_SETITEMHEIGHT, WPARAM(-1), field);
  }
}

// EnumChildWindows also visits the children of children, so one pass from the main window reaches
// the controls inside the panels. Returning TRUE keeps the enumeration going.
BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

}  // namespace

void TFrmMain::BuildControls() {
  // Creation order is the tab order: within Panel, then Panel, ListView,
  // Panel1, StatusBar and Panel2.
  Panel.Create(hwnd_, idPanel, true);
  // Needs the handle of Panel, which becomes the parent of the input controls, so Panel has to be
  // created first.
  BuildInputPanel();
  ListView.Create(hwnd_, idListView);
  Panel1.Create(hwnd_, idPanel1, true);
  CheckListBox.Create(Panel1.Handle(), idCheckListBox);
  // The CCS styles stop the bar from sizing and docking itself, which leaves its place to
  // LayoutControls.
  StatusBar = MakeControl(0, STATUSCLASSNAMEW, u"",
                          SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, hwnd_,
                          idStatusBar);
  // No borders around the panes.
  SendMessageW(StatusBar, SB_SETTEXTW, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
  SendMessageW(StatusBar, SB_SETTEXTW, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
  // Starts hidden, so LayoutControls gives its height to the panels above until it is shown.
  Panel2.Create(hwnd_, idPanel2, false);
  ProgressBar2.Create(Panel2.Handle(), idProgressBar2);
  ProgressBar1.Create(Panel2.Handle(), idProgressBar1);
  BuildPopupMenu();
}

void TFrmMain::BuildInputPanel() {
  HWND panel = Panel.Handle();
  // The labels take no focus; the controls follow in tab order.
  Label5 = MakeControl(0, WC_STATICW, u"BaseDir目录:", SS_LEFT | SS_NOPREFIX, panel, idLabel5);
  Label1 = MakeControl(0, WC_STATICW, u"开始日期:", SS_LEFT | SS_NOPREFIX, panel, idLabel1);
  Label2 = MakeControl(0, WC_STATICW, u"结束日期:", SS_LEFT | SS_NOPREFIX, panel, idLabel2);
  Label3 = MakeControl(0, WC_STATICW, u"查询条件1:", SS_LEFT | SS_NOPREFIX, panel, idLabel3);
  Label4 = MakeControl(0, WC_STATICW, u"查询条件2:", SS_LEFT | SS_NOPREFIX, panel, idLabel4);
  // Both pickers keep a callback holding `this`. The pointer stays good because the form is not
  // copyable and the pickers are its own members.
  DateTimeEditBegin.Create(panel, idDateTimeEditBegin,
                           [this](TDate date) { DateTimeEditBeginDateTimeChange(date); });
  DateTimeEditEnd.Create(panel, idDateTimeEditEnd,
                         [this](TDate date) { DateTimeEditEndDateTimeChange(date); });
  ComboBoxCondition = MakeConditionBox(panel, idComboBoxCondition);
  EditSearch = MakeControl(WS_EX_CLIENTEDGE, WC_EDITW, u"", WS_TABSTOP | ES_AUTOHSCROLL, panel,
                           idEditSearch);
  // Created ahead of the second condition, so Tab goes from EditSearch to this button, then to
  // ComboBoxCondition2, EditSearch2 and last EditBaseDir. This differs from the left-to-right
  // order on screen.
  ButtonStart =
      MakeControl(0, WC_BUTTONW, u"开始查询", WS_TABSTOP | BS_PUSHBUTTON, panel, idButtonStart);
  ComboBoxCondition2 = MakeConditionBox(panel, idComboBoxCondition2);
  EditSearch2 = MakeControl(WS_EX_CLIENTEDGE, WC_EDITW, u"", WS_TABSTOP | ES_AUTOHSCROLL, panel,
                            idEditSearch2);
  EditBaseDir.Create(panel, idEditBaseDir, idEditBaseDirButton);
  SetWindowTextU16(EditBaseDir.Handle(), u"D:\\VornServer\\LogServer\\BaseDir");
}

void TFrmMain::BuildPopupMenu() {
  PopupMenu = CreatePopupMenu();
  // A null caption marks a separator. The order here is the order shown, while the identifiers
  // tell the entries apart, so entries can move without changing their commands.
  const std::pair<int, const char16_t*> items[] = {{idPopupMenu_COPYCHARNAME, u"复制人物名称"},
                                                   {idPopupMenu_COPYITEMNAME, u"复制物品名称"},
                                                   {idPopupMenu_COPYMAKEINDEX, u"复制物品ID"},
                                                   {idPopupMenu_COPYOBJCHARNAME, u"复制交易对象"},
                                                   {idN6, nullptr},
                                                   {idPopupMenu_COPY, u"复制"},
                                                   {idPopupMenu_SELECTALL, u"全选"},
                                                   {idN1, u"导出已选"},
                                                   {idN2, u"导出所有"}};
  for (const auto& [id, caption] : items) {
    if (caption) {
      AppendMenuW(PopupMenu, MF_STRING, static_cast<UINT_PTR>(id),
                  reinterpret_cast<const wchar_t*>(caption));
    } else {
      AppendMenuW(PopupMenu, MF_SEPARATOR, static_cast<UINT_PTR>(id), nullptr);
    }
  }
}

// The font, the column widths and every place for the window's DPI.
void TFrmMain::ApplyDpi(UINT dpi) {
  // Set first, because the font height, the columns and both layouts below are computed from it.
  scale_ = TDpiScale{dpi};
  HFONT old = font_;
  // "宋体", GB2312, a character height of 12 pixels at 96 DPI, regular.
  font_ = CreateFontW(-scale_(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  // Controls keep the font's handle, not a copy, so each must receive the new font before the old
  // one is deleted.
  EnumChildWindows(hwnd_, SetFontOfChild, reinterpret_cast<LPARAM>(font_));
  // Null on the first call, when there is no earlier font to free.
  if (old) DeleteObject(old);
  ListView.ApplyDpi(scale_);
  // Runs after the fonts are set: labels are measured with font_, and a combo box's closed height
  // is corrected from its current state.
  LayoutInputPanel();
  LayoutControls();
}

// Positions are design units relative to Panel. Labels sit 3 units below the top of the fields
// beside them, as with 47 and 44 in the second row, to line up the texts.
void TFrmMain::LayoutInputPanel() {
  const TDpiScale& s = scale_;
  PlaceLabel(Label5, font_, s, 16, 16);
  Place(EditBaseDir.Handle(), s, 88, 13, 385, 20);
  EditBaseDir.PlaceButton(s);
  PlaceLabel(Label1, font_, s, 16, 47);
  Place(DateTimeEditBegin.Handle(), s, 76, 44, 109, 20);
  PlaceLabel(Label2, font_, s, 200, 47);
  Place(DateTimeEditEnd.Handle(), s, 260, 44, 109, 20);
  PlaceLabel(Label3, font_, s, 376, 47);
  PlaceComboBox(ComboBoxCondition, s, 436, 44, 101, 20);
  Place(EditSearch, s, 543, 44, 103, 20);
  PlaceLabel(Label4, font_, s, 656, 47);
  PlaceComboBox(ComboBoxCondition2, s, 716, 44, 101, 20);
  Place(EditSearch2, s, 823, 44, 103, 20);
  Place(ButtonStart, s, 936, 42, 65, 25);
}

// Panel on top, the status bar at the bottom with Panel2 above it while
// shown, Panel1 on the left of the rest and the list filling what is left.
void TFrmMain::LayoutControls() {
  const TDpiScale& s = scale_;
  RECT client;
  GetClientRect(hwnd_, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  const int width = client.right;
  const int statusTop = client.bottom - s(kStatusBarHeight);
  MoveWindow(StatusBar, 0, statusTop, width, s(kStatusBarHeight), TRUE);
  // Each entry is a pane's right edge, and -1 stretches the last pane to the end of the bar.
  const int parts[] = {s(kStatusPaneWidth), -1};
  SendMessageW(StatusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

  int middleBottom = statusTop;
  // IsWindowVisible also looks at the parents, so this is false while the main window itself is
  // hidden. Panel2 gets a place only when a layout runs with both visible.
  if (IsWindowVisible(Panel2.Handle())) {
    middleBottom -= s(kProgressPanelHeight);
    MoveWindow(Panel2.Handle(), 0, middleBottom, width, s(kProgressPanelHeight), TRUE);
    // Read after the move, since it comes from the panel's current client area. The bars are then
    // stacked from its bottom edge upwards, ProgressBar2 above ProgressBar1.
    const RECT inner = Panel2.InnerRect();
    const int bar1Top = inner.bottom - s(kProgressBarHeight);
    const int barWidth = inner.right - inner.left;
    MoveWindow(ProgressBar1.Handle(), inner.left, bar1Top, barWidth, s(kProgressBarHeight), TRUE);
    MoveWindow(ProgressBar2.Handle(), inner.left, bar1Top - s(kProgressBarHeight), barWidth,
               s(kProgressBarHeight), TRUE);
  }
  const int top = s(kInputPanelHeight);
  // A window too short for the fixed parts would give a negative height; the middle area shrinks
  // to 0 instead.
  const int middleHeight = middleBottom > top ? middleBottom - top : 0;
  MoveWindow(Panel.Handle(), 0, 0, width, top, TRUE);
  MoveWindow(Panel1.Handle(), 0, top, s(kActionPanelWidth), middleHeight, TRUE);
  // The bevel takes one pixel at the top and one at the bottom: 300 leaves 298, and 2 or less
  // leaves 0.
  const int innerHeight = middleHeight > 2 * kBevel ? middleHeight - 2 * kBevel : 0;
  // Coordinates are relative to Panel1. Starting at the unscaled bevel keeps the list from
  // covering the panel's edge.
  MoveWindow(CheckListBox.Handle(), kBevel, kBevel, s(kActionPanelWidth) - 2 * kBevel, innerHeight,
             TRUE);
  CheckListBox.FitColumn();
  MoveWindow(ListView.Handle(), s(kActionPanelWidth), top, width - s(kActionPanelWidth),
             middleHeight, TRUE);
}

// Static, so the size can be worked out from the styles alone, before any window exists.
SIZE TFrmMain::DesignWindowSize(UINT dpi, DWORD style, DWORD exStyle) {
  const TDpiScale s{dpi};
  RECT rect{0, 0, s(kClientWidth), s(kClientHeight)};
  // Grows the rectangle outwards by the frame and caption, so left and top usually turn negative.
  // Hence the subtraction below: left -8 and right 1008 make a width of 1016. FALSE means no menu
  // bar is counted.
  AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}
