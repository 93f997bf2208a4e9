// The result list's popup menu: copy, select all and export.

#include <string>
#include <vector>

#include "platform/native_path.h"
#include "query/query_run.h"
#include "query/row_export.h"
#include "ui_win32/clipboard_text.h"
#include "ui_win32/frm_main.h"

namespace {

constexpr int kCharNameColumn = 5;
constexpr int kItemNameColumn = 6;
constexpr int kItemIdColumn = 7;
constexpr int kObjectNameColumn = 8;

}  // namespace

void TFrmMain::CopyRememberedField(int column) {
  // Without a remembered field the whole block is skipped, so Put is not called.
  if (const std::optional<std::u16string> field =
          RememberedFieldText(ListView.RowCount(), column)) {
    TClipboardText text;
    text.Append(*field);
    text.Put(hwnd_);
  }
}

void TFrmMain::PopupMenu_COPYCHARNAMEClick() { CopyRememberedField(kCharNameColumn); }

void TFrmMain::PopupMenu_COPYITEMNAMEClick() { CopyRememberedField(kItemNameColumn); }

void TFrmMain::PopupMenu_COPYMAKEINDEXClick() { CopyRememberedField(kItemIdColumn); }

void TFrmMain::PopupMenu_COPYOBJCHARNAMEClick() { CopyRememberedField(kObjectNameColumn); }

// The list is passed as the source of the selection. All the chosen rows gather in one text
// object, which is put on the clipboard in a single step.
void TFrmMain::PopupMenu_COPYClick() {
  TClipboardText text;
  CopySelectedRows(*this, ListView.RowCount(), ListView, text);
  text.Put(hwnd_);
}

void TFrmMain::PopupMenu_SELECTALLClick() { ListView.SelectAll(); }

void TFrmMain::ExportRows(bool selectedOnly) {
  // Rows are collected before the dialog asks for a name, so a cancelled dialog discards finished
  // work but writes nothing. Passing the list limits the export to its selection, while null means
  // every row.
  const TExportRows rows =
      CollectExportRows(*this, ListView.RowCount(), selectedOnly ? &ListView : nullptr);
  const std::optional<std::u16string> chosen =
      dialogs_.ChooseSaveFile(hwnd_, SaveDialog.Filter, SaveDialog.FileName);
  // Returning here leaves FileName as it was, so the next dialog is offered the last confirmed
  // name and not an empty one.
  if (!chosen) return;
  SaveDialog.FileName = *chosen;
  // The base of the rows shown and the one a query would read next.
  const std::vector<platform::NativePath> bases = {platform::TextToPath(g_sBaseDir),
                                                   platform::TextToPath(BaseDirText())};
  ::ExportRows(rows, platform::TextToPath(*chosen), bases);
}

void TFrmMain::N1Click() { ExportRows(true); }

void TFrmMain::N2Click() { ExportRows(false); }
