/*
 * Keeps the position and maximum in range_ and sends the values to show to the control after each
 * change. Create must come before the setters, which send messages to the window.
 */
#include "ui_win32/clamped_progress_bar.h"

#include <commctrl.h>

#include <stdexcept>

void TClampedProgressBar::Create(HWND parent, int id) {
  hwnd_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("CreateWindowEx failed for a progress bar");
  Show();
}

void TClampedProgressBar::SetMax(int max) {
  range_.SetMax(max);
  Show();
}

void TClampedProgressBar::SetPosition(int position) {
  range_.SetPosition(position);
  Show();
}

void TClampedProgressBar::Show() {
  // The range goes first: the control limits a position to the range it has at that moment, so
  // after a raised maximum the old range would cut it.
  SendMessageW(hwnd_, PBM_SETRANGE32, 0, range_.ShownMax());
  SendMessageW(hwnd_, PBM_SETPOS, range_.ShownPosition(), 0);
}
