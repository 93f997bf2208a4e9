/*
 * Builds an edit control with a push button as its child window and subclasses the edit, so that
 * the button's clicks travel on to the edit's parent. Create comes first; PlaceButton then gives
 * the button its size, since both windows start at zero size.
 */
#include "ui_win32/button_edit.h"

#include <commctrl.h>

#include <stdexcept>

#include "ui_win32/win32_text.h"

void TButtonEdit::Create(HWND parent, int editId, int buttonId) {
  // WS_CLIPCHILDREN keeps the edit from painting over the button inside it.
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | ES_AUTOHSCROLL, 0,
                          0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(editId)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!edit_) throw std::runtime_error("CreateWindowEx failed for the base directory edit");
  button_ = CreateWindowExW(0, L"BUTTON", L"…", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0,
                            edit_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttonId)),
                            GetModuleHandleW(nullptr), nullptr);
  if (!button_) throw std::runtime_error("CreateWindowEx failed for the base directory button");
  SetWindowSubclass(edit_, SubclassProc, 0, 0);
}

void TButtonEdit::PlaceButton(const TDpiScale& scale) {
  RECT client;
  GetClientRect(edit_, &client);
  const int width = scale(kButtonWidth);
  MoveWindow(button_, client.right - width, 0, width, client.bottom, TRUE);
  // The right margin is the high word; it keeps typed text from running under the button. At 192
  // DPI both button and margin are 30 pixels wide.
  SendMessageW(edit_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

LRESULT CALLBACK TButtonEdit::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR) {
  // A button notifies its own parent, here the edit, which has no use for the command. The
  // parameters pass on unchanged, so the receiver sees the button's id and handle.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    return SendMessageW(GetParent(hwnd), WM_COMMAND, wParam, lParam);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}
