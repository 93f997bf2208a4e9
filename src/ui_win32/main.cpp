// The program entry: the common controls, the main window, the message loop.

#include <windows.h>

#include <commctrl.h>

#include "ui_win32/error_box.h"
#include "ui_win32/frm_main.h"
#include "ui_win32/message_pump.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    TFrmMain window;
    window.ShowCentred();
    return RunMessageLoop(window.Handle());
  } catch (...) {
    ShowCurrentErrorBox(nullptr);
    return 1;
  }
}
