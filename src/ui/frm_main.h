#pragma once
// The main window: the query inputs, the Start/Stop button, the result list
// with its popup menu, the progress panel and the status bar. It supplies the
// query run's window operations.

#include <QDate>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "query/log_data_list.h"
#include "query/window_caption.h"
#include "query/window_ops.h"
#include "ui/ui_services.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class TButtonEdit;
class TCheckListBox;
class TClampedProgressBar;
class TDatePicker;
class TResultModel;
class TResultView;

// The export file dialog: keeps the name confirmed last for the rest of the run.
struct TSaveDialog {
  QString Filter = QStringLiteral("*.txt");
  QString FileName;
};

class TFrmMain : public QMainWindow, public IWindowOps {
  Q_OBJECT

 public:
  // Builds the controls, then runs FormCreate.
  explicit TFrmMain(IUiServices& ui = QtUiServices(), QWidget* parent = nullptr);
  // Runs FormDestroy.
  ~TFrmMain() override;

  // The window font: "宋体" 12 px, with installed Song/Ming-style fonts after it.
  static QFont WindowFont();
  // Shows the window centred on its screen.
  void ShowCentred();

  // Handlers.
  void FormCreate();
  void FormDestroy();
  void CheckListBoxClickCheck();
  void DateTimeEditBeginDateTimeChange(QDate date);
  void DateTimeEditEndDateTimeChange(QDate date);
  void ButtonStartClick();
  QStringList ListViewData(std::size_t row) const;
  void ListViewClick();
  void EditBaseDirButtonClick();
  // A modal folder picker titled `title`; `folder` is the start folder on
  // entry (ignored unless it names a directory) and the chosen path on success.
  bool BrowseForFolderDlg(const QString& title, QString& folder, QWidget* owner);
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

  TResultModel* ResultModel() const { return model_; }

  // Controls.
  QFrame* Panel = nullptr;
  QLabel* Label5 = nullptr;
  TButtonEdit* EditBaseDir = nullptr;
  QLabel* Label1 = nullptr;
  TDatePicker* DateTimeEditBegin = nullptr;
  QLabel* Label2 = nullptr;
  TDatePicker* DateTimeEditEnd = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBoxCondition = nullptr;
  QLineEdit* EditSearch = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* ComboBoxCondition2 = nullptr;
  QLineEdit* EditSearch2 = nullptr;
  QPushButton* ButtonStart = nullptr;
  TResultView* ListView = nullptr;
  QFrame* Panel1 = nullptr;
  TCheckListBox* CheckListBox = nullptr;
  QFrame* Panel2 = nullptr;
  TClampedProgressBar* ProgressBar1 = nullptr;
  TClampedProgressBar* ProgressBar2 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusBar1 = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* PopupMenu_COPYCHARNAME = nullptr;
  QAction* PopupMenu_COPYITEMNAME = nullptr;
  QAction* PopupMenu_COPYMAKEINDEX = nullptr;
  QAction* PopupMenu_COPYOBJCHARNAME = nullptr;
  QAction* N6 = nullptr;
  QAction* PopupMenu_COPY = nullptr;
  QAction* PopupMenu_SELECTALL = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  TSaveDialog SaveDialog;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildInputPanel();
  void BuildPopupMenu();
  void SetTabOrder();
  void Connect();
  void LayoutProgressPanel();
  void CloseIfPending();
  // Copies field `column` of the remembered row to the clipboard.
  void CopyRememberedField(int column);
  void ExportRows(bool selectedOnly);

  IUiServices& ui_;
  TResultModel* model_ = nullptr;
  bool closePending_ = false;
  // Counts selection changes, for rows visited across pumps.
  std::uint64_t selectionGeneration_ = 0;
};

// The program's main window, while it exists.
extern TFrmMain* FrmMain;
