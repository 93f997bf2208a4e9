/*
 * Connects the widgets to the query run. ButtonStartClick hands the window itself to the global
 * function of the same name, and the window operations at the end of the file let the run read
 * inputs and show progress. Pump lets events in, so the user may try to close the window during a
 * run; closeEvent then only notes the wish, and CloseIfPending carries it out after the run.
 * Selecting a result row updates the shared g_SelectedItem.
 */
#include "ui/frm_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "logdata/actions.h"
#include "platform/directory.h"
#include "platform/native_path.h"
#include "query/day_folders.h"
#include "query/query_run.h"
#include "query/window_rules.h"
#include "ui/button_edit.h"
#include "ui/check_list_box.h"
#include "ui/clamped_progress_bar.h"
#include "ui/date_picker.h"
#include "ui/qt_text.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui/selected_rows.h"

TFrmMain* FrmMain = nullptr;

namespace {

// Julian day number of 1970-01-01, the epoch of std::chrono::sys_days.
constexpr qint64 kUnixEpochJulianDay = 2440588;

// Counts days from the epoch: 1970-01-02 has Julian day 2440589 and becomes day 1; earlier dates
// become negative.
TDate ToDate(QDate date) {
  return TDate{std::chrono::days{date.toJulianDay() - kUnixEpochJulianDay}};
}

}  // namespace

TFrmMain::TFrmMain(IUiServices& ui, QWidget* parent) : QMainWindow(parent), ui_(ui) {
  FrmMain = this;
  // The controls must exist before FormCreate, which fills them and sets their starting values.
  BuildControls();
  FormCreate();
}

TFrmMain::~TFrmMain() {
  FormDestroy();
  // Cleared only while it still points here, so destroying this window does not drop a pointer to
  // one created later.
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::ShowCentred() {
  // Without any screen the window is still shown, just not centred.
  QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (target) {
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), target->availableGeometry()));
  }
  show();
}

void TFrmMain::FormCreate() {
  setWindowTitle(ToQString(kCaptionPrefix) + windowTitle());
  // g_DirFileList and g_LogDataList are the engine's and start empty.

  const QDate today = QDate::currentDate();
  DateTimeEditBegin->setDate(today);
  DateTimeEditEnd->setDate(today);
  ComboBoxCondition->setCurrentIndex(0);
  ComboBoxCondition2->setCurrentIndex(0);

  CheckListBox->clear();
  for (const TCmd& cmd : g_CmdList) {
    auto* item = new QListWidgetItem(ToQString(cmd.Text), CheckListBox);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  // Row 0 must be current before the handler below runs, since AllActionsCheckState answers only
  // for that row. The handler is called directly because check marks set from code emit no
  // ClickCheck. Together these steps start the window with every action checked; they need at
  // least one entry in g_CmdList.
  CheckListBox->setCurrentRow(0);
  CheckListBox->item(0)->setCheckState(Qt::Checked);
  CheckListBoxClickCheck();
}

void TFrmMain::FormDestroy() {
  ClearDirFileList();
  ClearLogDataList();
}

void TFrmMain::CheckListBoxClickCheck() {
  if (CheckListBox->count() == 0) return;
  const std::optional<bool> checked = AllActionsCheckState(
      CheckListBox->currentRow(), CheckListBox->item(0)->checkState() == Qt::Checked);
  if (!checked) return;
  const Qt::CheckState state = *checked ? Qt::Checked : Qt::Unchecked;
  // These changes emit no ClickCheck, so the handler does not call itself again.
  for (int i = 1; i < CheckListBox->count(); ++i) CheckListBox->item(i)->setCheckState(state);
}

// The new end date is the begin date whenever the rules move it.
void TFrmMain::DateTimeEditBeginDateTimeChange(QDate date) {
  if (EndDateAfterBeginChange(ToDate(date), EndDate())) DateTimeEditEnd->setDate(date);
}

// With begin 10 May, an end of 8 May goes back to 10 May. If that assignment triggers this handler
// again, the dates are equal and nothing more is set.
void TFrmMain::DateTimeEditEndDateTimeChange(QDate date) {
  if (EndDateAfterEndChange(BeginDate(), ToDate(date))) {
    DateTimeEditEnd->setDate(DateTimeEditBegin->date());
  }
}

void TFrmMain::ButtonStartClick() {
  try {
    ::ButtonStartClick(*this);
  } catch (...) {
    // A run that ends by an exception must still honour a close asked for while it was active; the
    // exception then goes on to the caller.
    CloseIfPending();
    throw;
  }
  CloseIfPending();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // The run needs the window and the lists until its click handler returns.
  if (QueryRunActive()) {
    // Refusing the event keeps the window open; the flag makes CloseIfPending call close() again
    // later.
    closePending_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

void TFrmMain::CloseIfPending() {
  if (!closePending_ || QueryRunActive()) return;
  // Reset before close(), which enters closeEvent again; with no run active, that call accepts the
  // event.
  closePending_ = false;
  close();
}

QStringList TFrmMain::ListViewData(std::size_t row) const { return TResultModel::RowTexts(row); }

void TFrmMain::ListViewClick() {
  const TSelectedRows selected(ListView->selectionModel()->selection());
  // Only the first selected row counts; an empty selection clears g_SelectedItem, so no earlier
  // row number lingers.
  if (const std::optional<int> first = selected.First()) {
    g_SelectedItem = static_cast<std::size_t>(*first);
  } else {
    g_SelectedItem.reset();
  }
}

void TFrmMain::EditBaseDirButtonClick() {
  QString folder = EditBaseDir->text();
  if (BrowseForFolderDlg(QStringLiteral("请选择日记目录"), folder, this)) {
    EditBaseDir->setText(folder);
  }
}

// `folder` is both the starting point and the result: it changes only when a non-empty folder is
// chosen. A path that is not an existing directory is replaced by an empty start.
bool TFrmMain::BrowseForFolderDlg(const QString& title, QString& folder, QWidget* owner) {
  QString start = folder;
  if (!platform::DirectoryExists(platform::TextToPath(ToU16String(start)))) start.clear();
  const std::optional<QString> chosen = ui_.ChooseFolder(owner, title, start);
  if (!chosen || chosen->isEmpty()) return false;
  folder = *chosen;
  return true;
}

// Window operations.

std::u16string TFrmMain::BaseDirText() { return ToU16String(EditBaseDir->text()); }

TCondKind TFrmMain::ConditionKind(int which) {
  return (which == 1 ? ComboBoxCondition : ComboBoxCondition2)->currentIndex();
}

std::u16string TFrmMain::ConditionText(int which) {
  return ToU16String((which == 1 ? EditSearch : EditSearch2)->text());
}

// An index beyond the list yields no item and counts as unchecked.
bool TFrmMain::ActionChecked(int index) {
  const QListWidgetItem* item = CheckListBox->item(index);
  return item && item->checkState() == Qt::Checked;
}

TDate TFrmMain::BeginDate() { return ToDate(DateTimeEditBegin->date()); }

TDate TFrmMain::EndDate() { return ToDate(DateTimeEditEnd->date()); }

void TFrmMain::ShowPrompt(std::u16string_view text) {
  ui_.ShowQuestionBox(this, QStringLiteral("提示信息"), ToQString(text));
}

void TFrmMain::SetFocus(TFocusTarget target) {
  switch (target) {
    case TFocusTarget::EditBaseDir: EditBaseDir->setFocus(); break;
    case TFocusTarget::EditSearch: EditSearch->setFocus(); break;
    case TFocusTarget::EditSearch2: EditSearch2->setFocus(); break;
    case TFocusTarget::CheckListBox: CheckListBox->setFocus(); break;
  }
}

void TFrmMain::SetStartCaption(std::u16string_view caption) {
  ButtonStart->setText(ToQString(caption));
}

void TFrmMain::SetStatusText(std::u16string_view text) { StatusBar1->setText(ToQString(text)); }

void TFrmMain::SetResultCount(std::size_t rows) {
  model_->SetRowCount(rows);
  // repaint() draws at once, whereas update() would wait for the event loop, which a run holds up
  // until its next Pump.
  ListView->viewport()->repaint();
}

void TFrmMain::ShowProgressPanel(bool visible) { Panel2->setVisible(visible); }

void TFrmMain::SetProgressPosition(TProgressBar bar, int position) {
  (bar == TProgressBar::Days ? ProgressBar1 : ProgressBar2)->SetPosition(position);
}

void TFrmMain::SetProgressMax(TProgressBar bar, int maximum) {
  (bar == TProgressBar::Days ? ProgressBar1 : ProgressBar2)->SetMax(maximum);
}

// Handlers of this window can run inside this call while the start handler is still on the stack,
// which is why closeEvent checks QueryRunActive.
void TFrmMain::Pump() { QCoreApplication::processEvents(); }
