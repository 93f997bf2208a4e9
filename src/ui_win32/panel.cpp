/*
 * Creates a plain container window, paints its edge and sends its controls' messages one level up,
 * handing the receiver's answer back to the control that sent them.
 */
#include "ui_win32/panel.h"

#include <stdexcept>

void TPanel::Create(HWND parent, int id, bool visible) {
  RegisterClassOnce(GetSysColorBrush(COLOR_BTNFACE));
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
  // WS_EX_CONTROLPARENT: the dialog keys step into the panel's controls.
  if (!CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", style, 0, 0, 0, 0, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                       this)) {
    throw std::runtime_error("CreateWindowEx failed for a panel");
  }
}

RECT TPanel::InnerRect() const {
  RECT rect;
  GetClientRect(hwnd_, &rect);
  // Matches the one-pixel edge drawn in WM_PAINT; a thicker edge needs a larger inset here.
  InflateRect(&rect, -1, -1);
  return rect;
}

LRESULT TPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    // Sent, not posted: a notification's lParam points to the sender's data, and its result must
    // return to the control.
    case WM_NOTIFY: return SendMessageW(GetParent(hwnd_), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      RECT rect;
      GetClientRect(hwnd_, &rect);
      DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
      EndPaint(hwnd_, &paint);
      return 0;
    }
    default: return DefaultHandling(message, wParam, lParam);
  }
}
