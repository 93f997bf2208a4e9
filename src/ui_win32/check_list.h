#pragma once
// A list of items with check boxes and single selection, on a list view with
// LVS_EX_CHECKBOXES. A left click on an item's box selects the item before the
// box toggles. A toggle the user makes (mouse on the box, space key) is
// reported by OnNotify; one made from code is not.

#include <windows.h>

#include <string_view>

class TCheckList {
 public:
  void Create(HWND parent, int id);
  HWND Handle() const { return hwnd_; }

  void Clear();
  void Add(std::u16string_view text);
  int Count() const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  // The selected item, -1 when none.
  int Selected() const;
  void Select(int index);
  // The one column takes the list's width.
  void FitColumn();

  // A notification from the control: true when it reports a user's toggle.
  bool OnNotify(const NMHDR& header) const;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);

  HWND hwnd_ = nullptr;
  int settingChecks_ = 0;
};
