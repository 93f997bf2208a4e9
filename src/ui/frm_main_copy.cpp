// The result list's popup menu: copy, select all and export.

#include <QItemSelection>
#include <QItemSelectionModel>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/native_path.h"
#include "query/export_writer.h"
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

bool TFrmMain::VisitRowRuns(bool selectedOnly,
                            const std::function<void(std::size_t, std::size_t)>& visit) {
  const std::size_t rows = model_->RowCount();
  const std::uint64_t result = resultGeneration_;
  TSelectedRows selected;
  std::uint64_t selectionSeen = selectionGeneration_ - 1;
  for (std::size_t block = 0; block < rows; block += kRowsPerPump) {
    Pump();
    // A query started inside the pump replaced (or is replacing) the rows.
    if (resultGeneration_ != result || QueryRunActive()) return false;
    const std::size_t end = std::min({rows, block + kRowsPerPump, g_LogDataList.Count()});
    if (end <= block) break;
    if (!selectedOnly) {
      visit(block, end);
      continue;
    }
    // The selection can change only inside a pump.
    if (selectionSeen != selectionGeneration_) {
      selected = TSelectedRows(ListView->selectionModel()->selection());
      selectionSeen = selectionGeneration_;
    }
    std::size_t first = end;  // start of the run being built, or none
    for (std::size_t i = block; i < end; ++i) {
      if (selected.Contains(static_cast<int>(i))) {
        if (first == end) first = i;
      } else if (first != end) {
        visit(first, i);
        first = end;
      }
    }
    if (first != end) visit(first, end);
  }
  return true;
}

void TFrmMain::VisitRows(bool selectedOnly, const std::function<void(const TLogDataView&)>& visit) {
  VisitRowRuns(selectedOnly, [&visit](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) visit(g_LogDataList.View(i));
  });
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
  // The rows are fixed now but read only when the file is written: kept as
  // runs of row numbers, one run for all rows or a select-all.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  const std::uint64_t result = resultGeneration_;
  const bool complete = VisitRowRuns(selectedOnly, [&runs](std::size_t first, std::size_t end) {
    if (!runs.empty() && runs.back().second == first) {
      runs.back().second = end;
    } else {
      runs.emplace_back(first, end);
    }
  });
  const std::optional<QString> chosen =
      ui_.ChooseSaveFile(this, SaveDialog.Filter, SaveDialog.FileName);
  if (!chosen) return;
  SaveDialog.FileName = *chosen;
  TExportWriter writer(platform::TextToPath(ToU16String(*chosen)));
  // A query that replaced the result while its rows were collected (inside a
  // pump) freed the records they name, and the rows now listed are not those
  // the command was chosen for: the file is then written without a line, as
  // an export during a query is. The modal dialog lets no query start, but the
  // write checks the result again all the same.
  if (complete && resultGeneration_ == result && !QueryRunActive()) {
    for (const auto& [first, end] : runs) {
      for (std::size_t i = first; i < end && i < g_LogDataList.Count(); ++i) {
        writer.AddRow(g_LogDataList.View(i));
      }
    }
  }
  writer.Finish();
}

void TFrmMain::N1Click() { ExportRows(true); }

void TFrmMain::N2Click() { ExportRows(false); }
