#include "ui_win32/clamped_progress_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

void TClampedProgressBar::Create(HWND parent, int id) {
  hwnd_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("CreateWindowEx failed for a progress bar");
  Show();
}

void TClampedProgressBar::SetMax(int max) {
  max_ = std::max(max, 0);
  position_ = std::min(position_, max_);
  Show();
}

void TClampedProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, 0, max_);
  Show();
}

void TClampedProgressBar::Show() {
  // An empty range of 0 to 0 is shown as 0 of 1.
  SendMessageW(hwnd_, PBM_SETRANGE32, 0, max_ > 0 ? max_ : 1);
  SendMessageW(hwnd_, PBM_SETPOS, max_ > 0 ? position_ : 0, 0);
}
