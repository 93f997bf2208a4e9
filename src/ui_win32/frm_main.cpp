/*
 * Runs the main window: it creates the controls, routes their messages to handlers, and gives the
 * query run its window operations. The constructor creates the window, builds and scales the
 * controls, then fills in the starting values through FormCreate. During a run, Pump lets messages
 * in, so handlers can be entered while the run is still on the stack. For that reason a close
 * request in mid-run is only noted in closePending_ and carried out after the start handler's work
 * is done. Destroying the window clears the engine's lists.
 */
#include "ui_win32/frm_main.h"

#include <commctrl.h>

#include <stdexcept>

#include "app_resources.h"

#include "logdata/actions.h"
#include "platform/directory.h"
#include "platform/native_path.h"
#include "query/day_folders.h"
#include "query/query_run.h"
#include "query/window_caption.h"
#include "query/window_rules.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/win32_text.h"
#include "ui_win32/window_text.h"

TFrmMain* FrmMain = nullptr;

namespace {

// Used both to create the window and to compute its outer size, so the frame allowed for is the
// frame it gets.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

}  // namespace

TFrmMain::TFrmMain(IUiDialogs& dialogs, bool endsProgram)
    : dialogs_(dialogs), endsProgram_(endsProgram) {
  RegisterClassOnce(GetSysColorBrush(COLOR_BTNFACE),
                    LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(LQ_IDI_APP)));
  const std::u16string caption = DesignCaption();
  const SIZE size = DesignWindowSize(GetDpiForSystem(), kWindowStyle, 0);
  // Passing this lets WindowProc tie the window to the object at WM_NCCREATE; HandleMessage
  // therefore already runs during this call, before any control exists.
  if (!CreateWindowExW(0, kClassName, Wide(caption), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                       size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), this)) {
    throw std::runtime_error("CreateWindowEx failed for the main window");
  }
  FrmMain = this;
  BuildControls();
  // The monitor the window landed on may have another DPI than the system's.
  const UINT dpi = GetDpiForWindow(hwnd_);
  if (dpi != GetDpiForSystem()) {
    const SIZE scaled = DesignWindowSize(dpi, kWindowStyle, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, scaled.cx, scaled.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
  ApplyDpi(dpi);
  FormCreate();
}

TFrmMain::~TFrmMain() {
  // Done while the object is still whole, so that WM_DESTROY reaches FormDestroy. After a normal
  // close hwnd_ is already null.
  if (hwnd_) DestroyWindow(hwnd_);
  if (PopupMenu) DestroyMenu(PopupMenu);
  // The font goes after the window, whose controls may use it until they are destroyed.
  if (font_) DeleteObject(font_);
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::ShowCentred() {
  RECT window;
  GetWindowRect(hwnd_, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // Adding the work area's own corner keeps this right on other monitors and beside a taskbar. An
  // 800 by 600 window in a 1920 by 1040 area at 0,0 goes to 560,220.
  SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
}

LRESULT TFrmMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;
    case WM_SIZE:
      // The first WM_SIZE can arrive before BuildControls has made the controls.
      if (StatusBar) LayoutControls();
      return 0;
    case WM_DPICHANGED: {
      // The system suggests a rectangle for the new DPI; taking it keeps the window in place under
      // the pointer while it is dragged between monitors.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(HIWORD(wParam));
      return 0;
    }
    // Not left to the default handling, which would destroy the window even in the middle of a
    // run.
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY:
      FormDestroy();
      if (endsProgram_) PostQuitMessage(0);
      return 0;
    default: return DefaultHandling(message, wParam, lParam);
  }
}

void TFrmMain::OnCommand(int id, int code) {
  switch (id) {
    case idButtonStart:
      // Buttons send other notifications under the same id, so the code is tested; the menu
      // commands below need no such test.
      if (code == BN_CLICKED) ButtonStartClick();
      break;
    case idEditBaseDirButton:
      // The button sits inside the edit; TButtonEdit's subclass procedure sends its click on to
      // this window.
      if (code == BN_CLICKED) EditBaseDirButtonClick();
      break;
    case idPopupMenu_COPYCHARNAME: PopupMenu_COPYCHARNAMEClick(); break;
    case idPopupMenu_COPYITEMNAME: PopupMenu_COPYITEMNAMEClick(); break;
    case idPopupMenu_COPYMAKEINDEX: PopupMenu_COPYMAKEINDEXClick(); break;
    case idPopupMenu_COPYOBJCHARNAME: PopupMenu_COPYOBJCHARNAMEClick(); break;
    case idPopupMenu_COPY: PopupMenu_COPYClick(); break;
    case idPopupMenu_SELECTALL: PopupMenu_SELECTALLClick(); break;
    case idN1: N1Click(); break;
    case idN2: N2Click(); break;
    default: break;
  }
}

LRESULT TFrmMain::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == ListView.Handle()) {
    LRESULT result = 0;
    bool clicked = false;
    if (ListView.OnNotify(header, result, clicked)) {
      if (clicked) ListViewClick();
      // The list's own answer must go back to the control as the message result; an unhandled
      // notification falls through to the default handling.
      return result;
    }
  } else if (header.hwndFrom == CheckListBox.Handle()) {
    // Only the user's toggles get through, so the SetChecked calls in CheckListBoxClickCheck do
    // not start it again.
    if (CheckListBox.OnNotify(header)) CheckListBoxClickCheck();
  } else if (header.hwndFrom == DateTimeEditBegin.Handle()) {
    DateTimeEditBegin.OnNotify(header);
  } else if (header.hwndFrom == DateTimeEditEnd.Handle()) {
    DateTimeEditEnd.OnNotify(header);
  }
  return DefaultHandling(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void TFrmMain::OnContextMenu(HWND source, LPARAM position) {
  // Accepts the list and its direct child windows, such as a column header; a right click
  // elsewhere opens no menu.
  if (source != ListView.Handle() && GetParent(source) != ListView.Handle()) return;
  // Screen coordinates are negative on a monitor left of or above the primary one, hence the
  // signed casts. Both being -1 marks a keyboard request.
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: at the focused row, or the list's corner.
    RECT place{};
    const int focused = ListView_GetNextItem(ListView.Handle(), -1, LVNI_FOCUSED);
    if (focused < 0 || !ListView_GetItemRect(ListView.Handle(), focused, &place, LVIR_BOUNDS)) {
      place = RECT{};
    }
    // The row's lower edge keeps the row itself visible above the menu; an empty rectangle gives
    // the corner 0,0.
    at = POINT{place.left, place.bottom};
    ClientToScreen(ListView.Handle(), &at);
  }
  // The chosen entry comes back to this window as a WM_COMMAND and is handled in OnCommand.
  TrackPopupMenu(PopupMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_,
                 nullptr);
}

void TFrmMain::FormCreate() {
  // Puts the prefix before the caption the window was created with, so a second call would add it
  // twice.
  SetWindowTextU16(hwnd_, std::u16string(kCaptionPrefix) + WindowText(hwnd_));
  // g_DirFileList and g_LogDataList are the engine's and start empty.

  const TDate today = LocalToday();
  DateTimeEditBegin.SetDate(today);
  DateTimeEditEnd.SetDate(today);
  SendMessageW(ComboBoxCondition, CB_SETCURSEL, 0, 0);
  SendMessageW(ComboBoxCondition2, CB_SETCURSEL, 0, 0);

  CheckListBox.Clear();
  // Items keep the order of g_CmdList, so an item's index is also its command's index in that
  // list.
  for (const TCmd& cmd : g_CmdList) CheckListBox.Add(cmd.Text);
  CheckListBox.Select(0);
  CheckListBox.SetChecked(0, true);
  // SetChecked sends no report, so the handler is called by hand. It reads the selection and box
  // 0, so both must be set before it.
  CheckListBoxClickCheck();
}

void TFrmMain::FormDestroy() {
  ClearDirFileList();
  ClearLogDataList();
}

void TFrmMain::CheckListBoxClickCheck() {
  const std::optional<bool> state =
      AllActionsCheckState(CheckListBox.Selected(), CheckListBox.Checked(0));
  if (!state) return;
  // Copies the decided state to every box after the first. Box 0 is the source and stays as it is;
  // no decision leaves all boxes alone.
  for (int i = 1; i < CheckListBox.Count(); ++i) CheckListBox.SetChecked(i, *state);
}

void TFrmMain::DateTimeEditBeginDateTimeChange(TDate date) {
  if (const auto end = EndDateAfterBeginChange(date, DateTimeEditEnd.Date())) {
    // Only the end date is ever adjusted, here and in the handler below; the begin date stays as
    // chosen.
    DateTimeEditEnd.SetDate(*end);
  }
}

void TFrmMain::DateTimeEditEndDateTimeChange(TDate date) {
  if (const auto end = EndDateAfterEndChange(DateTimeEditBegin.Date(), date)) {
    // This sets the picker whose change is being handled. TDatePicker has already stored the new
    // day, so setting an equal one reports nothing further.
    DateTimeEditEnd.SetDate(*end);
  }
}

void TFrmMain::ButtonStartClick() {
  try {
    ::ButtonStartClick(*this);
  } catch (...) {
    // A close requested during the run must also be carried out when the run fails.
    CloseIfPending();
    throw;
  }
  CloseIfPending();
}

void TFrmMain::OnClose() {
  // The run needs the window and the lists until its click handler returns.
  if (QueryRunActive()) {
    closePending_ = true;
    return;
  }
  DestroyWindow(hwnd_);
}

void TFrmMain::CloseIfPending() {
  // A click handled inside a running query also comes through here; the close then waits for the
  // outer handler.
  if (!closePending_ || QueryRunActive()) return;
  // Cleared first, so that one request leads to one close.
  closePending_ = false;
  OnClose();
}

// Takes the first row of the whole selection, which need not be the row just clicked.
void TFrmMain::ListViewClick() { g_SelectedItem = ListView.Selection().First(); }

void TFrmMain::EditBaseDirButtonClick() {
  std::u16string folder = WindowText(EditBaseDir.Handle());
  // The folder is both the starting point and the result; on cancel the edit keeps its text.
  if (BrowseForFolderDlg(u"请选择日记目录", folder, hwnd_)) {
    SetWindowTextU16(EditBaseDir.Handle(), folder);
  }
}

bool TFrmMain::BrowseForFolderDlg(std::u16string_view title, std::u16string& folder, HWND owner) {
  std::u16string start = folder;
  // A folder that does not exist is not offered as the start; the dialog gets an empty one
  // instead. The caller's text changes only after a choice.
  if (!platform::DirectoryExists(platform::TextToPath(start))) start.clear();
  const std::optional<std::u16string> chosen = dialogs_.ChooseFolder(owner, title, start);
  if (!chosen || chosen->empty()) return false;
  folder = *chosen;
  return true;
}

// Window operations.

std::u16string TFrmMain::BaseDirText() { return WindowText(EditBaseDir.Handle()); }

TCondKind TFrmMain::ConditionKind(int which) {
  // The list index is cast straight to the enum, so the entries of both combo boxes must stand in
  // the order of TCondKind. FormCreate selects entry 0, so there is a selection from the start.
  return static_cast<TCondKind>(
      SendMessageW(which == 1 ? ComboBoxCondition : ComboBoxCondition2, CB_GETCURSEL, 0, 0));
}

std::u16string TFrmMain::ConditionText(int which) {
  return WindowText(which == 1 ? EditSearch : EditSearch2);
}

bool TFrmMain::ActionChecked(int index) { return CheckListBox.Checked(index); }

TDate TFrmMain::BeginDate() { return DateTimeEditBegin.Date(); }

TDate TFrmMain::EndDate() { return DateTimeEditEnd.Date(); }

void TFrmMain::ShowPrompt(std::u16string_view text) {
  dialogs_.ShowQuestionBox(hwnd_, u"提示信息", text);
}

void TFrmMain::SetFocus(TFocusTarget target) {
  switch (target) {
    // The leading :: reaches the system function; a plain SetFocus would find this member.
    case TFocusTarget::EditBaseDir: ::SetFocus(EditBaseDir.Handle()); break;
    case TFocusTarget::EditSearch: ::SetFocus(EditSearch); break;
    case TFocusTarget::EditSearch2: ::SetFocus(EditSearch2); break;
    case TFocusTarget::CheckListBox: ::SetFocus(CheckListBox.Handle()); break;
  }
}

void TFrmMain::SetStartCaption(std::u16string_view caption) {
  SetWindowTextU16(ButtonStart, caption);
}

void TFrmMain::SetStatusText(std::u16string_view text) {
  // The member copy ends in a NUL, as the status bar needs; the view passed in may not.
  statusText_ = text;
  SendMessageW(StatusBar, SB_SETTEXTW, 0 | SBT_NOBORDERS,
               reinterpret_cast<LPARAM>(Wide(statusText_)));
}

void TFrmMain::SetResultCount(std::size_t rows) { ListView.SetRowCount(rows); }

void TFrmMain::ShowProgressPanel(bool visible) {
  ShowWindow(Panel2.Handle(), visible ? SW_SHOW : SW_HIDE);
  // Showing or hiding a child sends this window no WM_SIZE, so the layout is redone by hand.
  LayoutControls();
}

void TFrmMain::SetProgressPosition(TProgressBar bar, int position) {
  (bar == TProgressBar::Days ? ProgressBar1 : ProgressBar2).SetPosition(position);
}

void TFrmMain::SetProgressMax(TProgressBar bar, int maximum) {
  (bar == TProgressBar::Days ? ProgressBar1 : ProgressBar2).SetMax(maximum);
}

// Handlers may run inside this call, including OnClose, which is why that one tests for an active
// run.
void TFrmMain::Pump() { PumpMessages(hwnd_); }
