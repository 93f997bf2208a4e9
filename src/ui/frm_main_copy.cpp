// The result list's popup menu: copy, select all and export.

#include <QItemSelection>
#include <QItemSelectionModel>
#include <string>
#include <vector>

#include "logdata/text_utils.h"
#include "platform/native_path.h"
#include "query/query_run.h"
#include "query/row_export.h"
#include "ui/frm_main.h"
#include "ui/qt_text.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui/selected_rows.h"

namespace {

// These numbers go to RememberedFieldText as its column argument, so they must follow the column
// order it reads.
constexpr int kCharNameColumn = 5;
constexpr int kItemNameColumn = 6;
constexpr int kItemIdColumn = 7;
constexpr int kObjectNameColumn = 8;

// Copied text appended straight into the string the clipboard keeps.
class TQStringSink final : public ITextSink {
 public:
  void Append(std::u16string_view text) override {
    // QChar and char16_t are both one UTF-16 unit wide, so the text is appended directly, without
    // building a temporary QString for each piece.
    text_.append(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  }
  // Moves the text out, so call it once, after the last Append.
  QString Take() { return std::move(text_); }

 private:
  QString text_;
};

}  // namespace

// When RememberedFieldText yields no value, the clipboard keeps what it held before.
void TFrmMain::CopyRememberedField(int column) {
  if (const std::optional<std::u16string> text = RememberedFieldText(model_->RowCount(), column)) {
    ui_.SetClipboardText(ToQString(*text));
  }
}

void TFrmMain::PopupMenu_COPYCHARNAMEClick() { CopyRememberedField(kCharNameColumn); }

void TFrmMain::PopupMenu_COPYITEMNAMEClick() { CopyRememberedField(kItemNameColumn); }

void TFrmMain::PopupMenu_COPYMAKEINDEXClick() { CopyRememberedField(kItemIdColumn); }

void TFrmMain::PopupMenu_COPYOBJCHARNAMEClick() { CopyRememberedField(kObjectNameColumn); }

// The window passes itself as the window operations, and the selection wrapper is given the change
// counter that Connect's selectionChanged handler increments. The clipboard is set whatever was
// collected, so an empty result replaces its old content too.
void TFrmMain::PopupMenu_COPYClick() {
  TViewSelection selection(*ListView->selectionModel(), selectionGeneration_);
  TQStringSink text;
  CopySelectedRows(*this, model_->RowCount(), selection, text);
  ui_.SetClipboardText(text.Take());
}

void TFrmMain::PopupMenu_SELECTALLClick() {
  // The int row count that Qt indexes use, not the size_t RowCount().
  const int rows = model_->rowCount();
  // An empty list has no last row: rows - 1 would be -1, an invalid corner for the range.
  if (rows == 0) return;
  // One range for all rows, however many there are.
  const QItemSelection all(model_->index(0, 0), model_->index(rows - 1, model_->columnCount() - 1));
  ListView->selectionModel()->select(
      all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFrmMain::ExportRows(bool selectedOnly) {
  TViewSelection selection(*ListView->selectionModel(), selectionGeneration_);
  // Rows are collected before the file dialog opens, so what is picked up does not wait on the
  // user's choice there. A null selection stands for all rows.
  const TExportRows rows =
      CollectExportRows(*this, model_->RowCount(), selectedOnly ? &selection : nullptr);
  const std::optional<QString> chosen =
      ui_.ChooseSaveFile(this, SaveDialog.Filter, SaveDialog.FileName);
  if (!chosen) return;
  // Stored before the export runs, so the next dialog is offered this name even if writing throws.
  SaveDialog.FileName = *chosen;
  // The base of the rows shown and the one a query would read next.
  const std::vector<platform::NativePath> bases = {platform::TextToPath(g_sBaseDir),
                                                   platform::TextToPath(TrimView(BaseDirText()))};
  ::ExportRows(rows, platform::TextToPath(ToU16String(*chosen)), bases);
}

void TFrmMain::N1Click() { ExportRows(true); }

void TFrmMain::N2Click() { ExportRows(false); }
