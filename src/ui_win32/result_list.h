#pragma once
// The result list: a virtual report list view (LVS_OWNERDATA) whose texts come
// from g_LogDataList when the control asks for them. It keeps the selection as
// runs of rows from the control's notifications and never asks the control
// for it row by row.

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <optional>
#include <string>

#include "query/row_runs.h"
#include "ui_win32/dpi_scale.h"
#include "ui_win32/selection_runs.h"

class TResultList final : public IRowSelection {
 public:
  void Create(HWND parent, int id);
  HWND Handle() const { return hwnd_; }
  // The column widths for the window's DPI.
  void ApplyDpi(const TDpiScale& scale);

  std::size_t RowCount() const { return rows_; }
  // Sets the row count and drops the selection; then repaints at once.
  void SetRowCount(std::size_t rows);
  void SelectAll();
  const TSelectionRuns& Selection() const { return selection_; }
  const TRowRuns& SelectedRuns() override { return selection_.Runs(); }

  // A notification from the control; true with `result` set when handled.
  // A left click reports `clicked`.
  bool OnNotify(const NMHDR& header, LRESULT& result, bool& clicked);

 private:
  void FillDisplayInfo(LVITEMW& item);
  // Every row of the control selected or not, in one message.
  void SetAllSelected(bool selected);
  void SetSelected(std::size_t first, std::size_t end, bool selected);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);

  HWND hwnd_ = nullptr;
  std::size_t rows_ = 0;
  TSelectionRuns selection_;
  std::u16string text_;
};
