// The result list's popup menu: copy, select all and export.

#include <QItemSelection>
#include <QItemSelectionModel>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "query/log_data_list.h"
#include "query/query_run.h"
#include "query/row_text.h"
#include "ui/frm_main.h"
#include "ui/qt_text.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui/selected_rows.h"

namespace {

constexpr int kCharNameColumn = 5;
constexpr int kItemNameColumn = 6;
constexpr int kItemIdColumn = 7;
constexpr int kObjectNameColumn = 8;
constexpr std::size_t kRowsPerPump = 100;

}  // namespace

void TFrmMain::CopyRememberedField(int column) {
  if (!g_SelectedItem) return;
  const std::size_t row = *g_SelectedItem;
  if (row >= model_->RowCount() || row >= g_LogDataList.Count()) return;
  ui_.SetClipboardText(ToQString(ColumnText(g_LogDataList.View(row), row, column)));
}

void TFrmMain::PopupMenu_COPYCHARNAMEClick() { CopyRememberedField(kCharNameColumn); }

void TFrmMain::PopupMenu_COPYITEMNAMEClick() { CopyRememberedField(kItemNameColumn); }

void TFrmMain::PopupMenu_COPYMAKEINDEXClick() { CopyRememberedField(kItemIdColumn); }

void TFrmMain::PopupMenu_COPYOBJCHARNAMEClick() { CopyRememberedField(kObjectNameColumn); }

void TFrmMain::VisitRows(bool selectedOnly, const std::function<void(const TLogDataView&)>& visit) {
  const std::size_t rows = model_->RowCount();
  const std::uint64_t result = resultGeneration_;
  TSelectedRows selected;
  std::uint64_t selectionSeen = selectionGeneration_ - 1;
  for (std::size_t i = 0; i < rows; ++i) {
    if (i % kRowsPerPump == 0) {
      Pump();
      // A query started inside the pump replaced (or is replacing) the rows.
      if (resultGeneration_ != result || QueryRunActive()) return;
    }
    if (i >= g_LogDataList.Count()) return;
    if (selectedOnly) {
      // The selection can change only inside a pump.
      if (selectionSeen != selectionGeneration_) {
        selected = TSelectedRows(ListView->selectionModel()->selection());
        selectionSeen = selectionGeneration_;
      }
      if (!selected.Contains(static_cast<int>(i))) continue;
    }
    visit(g_LogDataList.View(i));
  }
}

void TFrmMain::PopupMenu_COPYClick() {
  std::u16string text;
  VisitRows(true, [&text](const TLogDataView& rec) {
    AppendRowLine(rec, text);
    text.append(u"\r\n");
  });
  ui_.SetClipboardText(ToQString(text));
}

void TFrmMain::PopupMenu_SELECTALLClick() {
  const int rows = model_->rowCount();
  if (rows == 0) return;
  // One range for all rows, however many there are.
  const QItemSelection all(model_->index(0, 0), model_->index(rows - 1, model_->columnCount() - 1));
  ListView->selectionModel()->select(
      all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFrmMain::ExportRows(bool selectedOnly) {
  std::vector<std::u16string> lines;
  VisitRows(selectedOnly, [&lines](const TLogDataView& rec) { lines.push_back(RowLine(rec)); });
  const std::optional<QString> chosen =
      ui_.ChooseSaveFile(this, SaveDialog.Filter, SaveDialog.FileName);
  if (!chosen) return;
  SaveDialog.FileName = *chosen;
  WriteExportFile(platform::TextToPath(ToU16String(*chosen)), lines);
}

void TFrmMain::N1Click() { ExportRows(true); }

void TFrmMain::N2Click() { ExportRows(false); }
