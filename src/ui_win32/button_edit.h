#pragma once
// A single-line edit with a small button at its right end. A click on the
// button reaches the edit's parent as a BN_CLICKED command of the button's id.

#include <windows.h>

#include "ui_win32/dpi_scale.h"

class TButtonEdit {
 public:
  static constexpr int kButtonWidth = 15;

  void Create(HWND parent, int editId, int buttonId);
  HWND Handle() const { return edit_; }
  HWND Button() const { return button_; }
  // Places the button inside the edit; after every move or DPI change.
  void PlaceButton(const TDpiScale& scale);

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);

  HWND edit_ = nullptr;
  HWND button_ = nullptr;
};
