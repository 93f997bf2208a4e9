/*
 * Wraps a one-column list view with check boxes and tells the user's toggles from the program's.
 * The control sends its change notifications while a call that causes them is still running, so
 * Add and SetChecked raise settingChecks_ around the call and OnNotify ignores what arrives
 * meanwhile. The owner must pass the control's WM_NOTIFY headers to OnNotify. A subclass procedure
 * selects the item before a click on its box toggles it.
 */
#include "ui_win32/check_list.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "ui_win32/win32_text.h"

void TCheckList::Create(HWND parent, int id) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                      LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("CreateWindowEx failed for the action list");
  // A cut item text shows whole in a tip.
  const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP;
  ListView_SetExtendedListViewStyleEx(hwnd_, extended, extended);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // A starting width only; FitColumn sets the real one once the list has its size.
  column.cx = 100;
  SendMessageW(hwnd_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  SetWindowSubclass(hwnd_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TCheckList::Clear() { ListView_DeleteAllItems(hwnd_); }

void TCheckList::Add(std::u16string_view text) {
  // The view need not end in a NUL, which the control expects; the copy does.
  std::u16string copy(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = Count();
  item.pszText = const_cast<wchar_t*>(Wide(copy));
  ++settingChecks_;
  SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  --settingChecks_;
}

int TCheckList::Count() const { return ListView_GetItemCount(hwnd_); }

bool TCheckList::Checked(int index) const {
  // An index outside the list counts as unchecked, so callers may ask about an empty list.
  if (index < 0 || index >= Count()) return false;
  return ListView_GetCheckState(hwnd_, index) != 0;
}

void TCheckList::SetChecked(int index, bool checked) {
  ++settingChecks_;
  ListView_SetCheckState(hwnd_, index, checked ? TRUE : FALSE);
  --settingChecks_;
}

int TCheckList::Selected() const { return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); }

void TCheckList::Select(int index) {
  ListView_SetItemState(hwnd_, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// For the last column this width fills what is left of the control, and here the only column is
// the last.
void TCheckList::FitColumn() { ListView_SetColumnWidth(hwnd_, 0, LVSCW_AUTOSIZE_USEHEADER); }

bool TCheckList::OnNotify(const NMHDR& header) const {
  if (header.code != LVN_ITEMCHANGED || settingChecks_ > 0) return false;
  // The cast holds only for list view codes such as the one tested above, whose structure starts
  // with the NMHDR.
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  if (change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return false;
  // The old state image is 0 (none) while an item is being added.
  const UINT before = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT after = change.uNewState & LVIS_STATEIMAGEMASK;
  // The state image is 1 for an empty box and 2 for a checked one, so a toggle goes from 1 to 2 or
  // back. A mere selection change leaves both sides equal and is not reported.
  return before != 0 && after != 0 && before != after;
}

LRESULT CALLBACK TCheckList::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    LVHITTESTINFO hit{};
    // The coordinates are signed: a plain LOWORD would turn -1 into 65535.
    hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const int index = ListView_HitTest(hwnd, &hit);
    if (index >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
      // Selecting before the default procedure runs means that the toggle's notification already
      // finds this item selected.
      reinterpret_cast<TCheckList*>(data)->Select(index);
    }
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}
