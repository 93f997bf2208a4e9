#pragma once
// The main window: the query inputs, the Start/Stop button, the result list
// with its popup menu, the progress panel and the status bar. It supplies the
// query run's window operations.

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "query/window_ops.h"
#include "ui_win32/base_window.h"
#include "ui_win32/button_edit.h"
#include "ui_win32/check_list.h"
#include "ui_win32/clamped_progress_bar.h"
#include "ui_win32/date_picker.h"
#include "ui_win32/dpi_scale.h"
#include "ui_win32/panel.h"
#include "ui_win32/result_list.h"
#include "ui_win32/ui_dialogs.h"

// Control and menu item identifiers.
enum TControlId : int {
  idPanel = 100,
  idPanel1,
  idPanel2,
  idLabel1,
  idLabel2,
  idLabel3,
  idLabel4,
  idLabel5,
  idEditBaseDir,
  idEditBaseDirButton,
  idDateTimeEditBegin,
  idDateTimeEditEnd,
  idComboBoxCondition,
  idEditSearch,
  idComboBoxCondition2,
  idEditSearch2,
  idButtonStart,
  idListView,
  idCheckListBox,
  idProgressBar1,
  idProgressBar2,
  idStatusBar,
  idPopupMenu_COPYCHARNAME = 200,
  idPopupMenu_COPYITEMNAME,
  idPopupMenu_COPYMAKEINDEX,
  idPopupMenu_COPYOBJCHARNAME,
  idN6,
  idPopupMenu_COPY,
  idPopupMenu_SELECTALL,
  idN1,
  idN2,
};

// The export file dialog: keeps the name confirmed last for the rest of the run.
struct TSaveDialog {
  std::u16string Filter = u"*.txt";
  std::u16string FileName;
};

class TFrmMain : public TBaseWindow<TFrmMain>, public IWindowOps {
 public:
  static constexpr const wchar_t* kClassName = L"TFrmMain";

  // Creates the window and its controls (hidden), then runs FormCreate.
  // Unless `endsProgram` is false, destroying the window ends the message loop.
  explicit TFrmMain(IUiDialogs& dialogs = SystemDialogs(), bool endsProgram = true);
  TFrmMain(const TFrmMain&) = delete;
  TFrmMain& operator=(const TFrmMain&) = delete;
  // Destroys the window if it still exists.
  ~TFrmMain() override;

  // The window's outer size for a client area of the design size at `dpi`.
  static SIZE DesignWindowSize(UINT dpi, DWORD style, DWORD exStyle);
  // Shows the window centred on its monitor's work area.
  void ShowCentred();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Handlers.
  void FormCreate();
  void FormDestroy();
  void CheckListBoxClickCheck();
  void DateTimeEditBeginDateTimeChange(TDate date);
  void DateTimeEditEndDateTimeChange(TDate date);
  void ButtonStartClick();
  void ListViewClick();
  void EditBaseDirButtonClick();
  // A modal folder picker titled `title`; `folder` is the start folder on
  // entry (ignored unless it names a directory) and the chosen path on success.
  bool BrowseForFolderDlg(std::u16string_view title, std::u16string& folder, HWND owner);
  void PopupMenu_COPYCHARNAMEClick();
  void PopupMenu_COPYITEMNAMEClick();
  void PopupMenu_COPYMAKEINDEXClick();
  void PopupMenu_COPYOBJCHARNAMEClick();
  void PopupMenu_COPYClick();
  void PopupMenu_SELECTALLClick();
  void N1Click();
  void N2Click();

  // Window operations of the query run.
  std::u16string BaseDirText() override;
  TCondKind ConditionKind(int which) override;
  std::u16string ConditionText(int which) override;
  bool ActionChecked(int index) override;
  TDate BeginDate() override;
  TDate EndDate() override;
  void ShowPrompt(std::u16string_view text) override;
  void SetFocus(TFocusTarget target) override;
  void SetStartCaption(std::u16string_view caption) override;
  void SetStatusText(std::u16string_view text) override;
  void SetResultCount(std::size_t rows) override;
  void ShowProgressPanel(bool visible) override;
  void SetProgressPosition(TProgressBar bar, int position) override;
  void SetProgressMax(TProgressBar bar, int maximum) override;
  void Pump() override;

  // The status pane's text.
  const std::u16string& StatusText() const { return statusText_; }
  const TDpiScale& Scale() const { return scale_; }
  HFONT Font() const { return font_; }

  // Controls.
  TPanel Panel;
  HWND Label5 = nullptr;
  TButtonEdit EditBaseDir;
  HWND Label1 = nullptr;
  TDatePicker DateTimeEditBegin;
  HWND Label2 = nullptr;
  TDatePicker DateTimeEditEnd;
  HWND Label3 = nullptr;
  HWND ComboBoxCondition = nullptr;
  HWND EditSearch = nullptr;
  HWND Label4 = nullptr;
  HWND ComboBoxCondition2 = nullptr;
  HWND EditSearch2 = nullptr;
  HWND ButtonStart = nullptr;
  TResultList ListView;
  TPanel Panel1;
  TCheckList CheckListBox;
  TPanel Panel2;
  TClampedProgressBar ProgressBar1;
  TClampedProgressBar ProgressBar2;
  HWND StatusBar = nullptr;  // its first pane is StatusBar1
  HMENU PopupMenu = nullptr;
  TSaveDialog SaveDialog;

 private:
  void BuildControls();
  void BuildInputPanel();
  void BuildPopupMenu();
  void ApplyDpi(UINT dpi);
  void LayoutControls();
  void LayoutInputPanel();
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& header);
  void OnContextMenu(HWND source, LPARAM position);
  void OnClose();
  void CloseIfPending();
  void CopyRememberedField(int column);
  void ExportRows(bool selectedOnly);

  IUiDialogs& dialogs_;
  bool endsProgram_;
  bool closePending_ = false;
  TDpiScale scale_;
  HFONT font_ = nullptr;
  std::u16string statusText_;
};

// The program's main window, while it exists.
extern TFrmMain* FrmMain;
