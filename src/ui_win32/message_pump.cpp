#include "ui_win32/message_pump.h"

#include "ui_win32/error_box.h"

namespace {

void Dispatch(HWND dialog, MSG& msg) {
  if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

}  // namespace

void PumpMessages(HWND dialog) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(dialog, msg);
  }
}

int RunMessageLoop(HWND dialog) {
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) return 1;
    // Handlers catch their errors in the window procedures; what escapes a
    // system procedure lands here and the loop goes on.
    try {
      Dispatch(dialog, msg);
    } catch (...) {
      ShowCurrentErrorBox(dialog);
    }
  }
}
