/*
 * Shows the query's rows in a virtual list view: the control stores no row text and asks for each
 * cell it draws, which is then read from g_LogDataList. SetRowCount gives the control and rows_
 * their size and drops the selection. The selection lives both in the control and in selection_,
 * and OnNotify carries the control's changes over to the latter. This works only if the parent
 * window passes the list's notifications to OnNotify.
 */
#include "ui_win32/result_list.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "query/log_data_list.h"
#include "query/row_text.h"
#include "ui_win32/win32_text.h"

void TResultList::Create(HWND parent, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT |
                      LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("CreateWindowEx failed for the result list");
  const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  // The first value is a mask, so only these three styles change and others stay as they are.
  ListView_SetExtendedListViewStyleEx(hwnd_, extended, extended);
  for (int column = 0; column < kColumnCount; ++column) {
    std::u16string header(kColumnHeaders[column]);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.cx = kColumnWidths[column];
    col.pszText = const_cast<wchar_t*>(Wide(header));
    col.iSubItem = column;
    SendMessageW(hwnd_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
  }
  // The subclass keeps a raw pointer to this object, which must therefore stay at its address for
  // as long as the control receives messages.
  SetWindowSubclass(hwnd_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// A plain click or cursor key replaces the selection by one row. When more
// rows are selected, they are dropped here first in one message: some list
// views (wine's) drop them one by one otherwise, drawing each.
LRESULT CALLBACK TResultList::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TResultList*>(data);
  const bool plainClick = message == WM_LBUTTONDOWN && !(wParam & (MK_CONTROL | MK_SHIFT));
  // The key range runs from Page Up through Page Down, End, Home and the four arrows. GetKeyState
  // is negative while a key is held, so both tests pass only with Shift and Ctrl up.
  const bool plainKey = message == WM_KEYDOWN && wParam >= VK_PRIOR && wParam <= VK_DOWN &&
                        GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0;
  if ((plainClick || plainKey) && self->selection_.Covers(2)) self->SetAllSelected(false);
  // The control still handles the message itself and selects the new row.
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void TResultList::ApplyDpi(const TDpiScale& scale) {
  for (int column = 0; column < kColumnCount; ++column) {
    ListView_SetColumnWidth(hwnd_, column, scale(kColumnWidths[column]));
  }
}

void TResultList::SetRowCount(std::size_t rows) {
  rows_ = rows;
  SetAllSelected(false);
  // The control counts in int, so rows beyond INT_MAX are not listed, though rows_ keeps the full
  // number.
  const int count = rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
  ListView_SetItemCountEx(hwnd_, count, 0);
  // Deselecting above reaches only rows below the new rows_. After going from 100 rows to 10,
  // marks on 10 to 99 could remain without this.
  selection_.Clear();
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
}

void TResultList::SetAllSelected(bool selected) {
  // Some list views (wine's) set the rows one by one, each drawn unless
  // drawing is off: ten million rows took minutes. Drawn once afterwards.
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  // Index -1 addresses all items at once. The last argument is the mask, so the focus state is
  // left alone.
  ListView_SetItemState(hwnd_, -1, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TResultList::SelectAll() {
  if (rows_ == 0) return;
  SetAllSelected(true);
  // The control reports it as one change of item -1; this holds whatever it reported.
  SetSelected(0, rows_, true);
}

// The range excludes `end`, which is cut to the row count: with 10 rows, 8 to 12 marks rows 8 and
// 9.
void TResultList::SetSelected(std::size_t first, std::size_t end, bool selected) {
  selection_.Set(first, std::min(end, rows_), selected);
}

// Returns true when the notification was handled, and only then sets `result`. `clicked` is set on
// a click but never reset, so the caller must start it at false.
bool TResultList::OnNotify(const NMHDR& header, LRESULT& result, bool& clicked) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& info = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header));
      FillDisplayInfo(info.item);
      result = 0;
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // The exclusive-or keeps the bits that differ, so a change of focus alone does not touch the
      // selection.
      if ((change.uChanged & LVIF_STATE) &&
          ((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) {
        const bool selected = (change.uNewState & LVIS_SELECTED) != 0;
        // A negative item stands for the whole list.
        if (change.iItem < 0) {
          SetSelected(0, rows_, selected);
        } else {
          const auto row = static_cast<std::size_t>(change.iItem);
          SetSelected(row, row + 1, selected);
        }
      }
      result = 0;
      return true;
    }
    case LVN_ODSTATECHANGED: {
      // iTo is inclusive while SetSelected takes an exclusive end: 3 to 7 is passed as 3 and 8.
      const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
      if ((change.uOldState ^ change.uNewState) & LVIS_SELECTED && change.iFrom >= 0 &&
          change.iTo >= change.iFrom) {
        SetSelected(static_cast<std::size_t>(change.iFrom),
                    static_cast<std::size_t>(change.iTo) + 1,
                    (change.uNewState & LVIS_SELECTED) != 0);
      }
      result = 0;
      return true;
    }
    case NM_CLICK:
      clicked = true;
      result = 0;
      return true;
    default: return false;
  }
}

void TResultList::FillDisplayInfo(LVITEMW& item) {
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  const auto row = static_cast<std::size_t>(item.iItem);
  // Emptied first, so the early returns below show a blank cell and not leftover buffer contents.
  item.pszText[0] = L'\0';
  // Both counts are tested because the data can change apart from rows_, and the control may ask
  // for a row that is gone.
  if (item.iItem < 0 || row >= rows_ || row >= g_LogDataList.Count()) return;
  if (item.iSubItem < 0 || item.iSubItem >= kColumnCount) return;
  text_ = ColumnText(g_LogDataList.View(row), row, item.iSubItem);
  // Keeps one unit for the terminator: with a buffer of 260, a text of 300 is cut to 259.
  const std::size_t units = std::min(text_.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
  std::char_traits<char16_t>::copy(reinterpret_cast<char16_t*>(item.pszText), text_.data(), units);
  item.pszText[units] = L'\0';
}
