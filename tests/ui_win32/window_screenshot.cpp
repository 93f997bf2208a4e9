// Takes the README screenshot: the window after a query, as the screen shows
// it, written as a 24-bit BMP.
//   window_screenshot_win32 OUT.bmp BASEDIR YYYY-MM-DD YYYY-MM-DD

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ui_win32/frm_main.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/window_text.h"

namespace {

// The hyphens in the format consume the separators, so 2024-03-05 yields 2024, 3 and 5. Fields
// that fail to parse stay 0, and a zero month or day makes an invalid date.
TDate ParseDate(const wchar_t* text) {
  int y = 0;
  unsigned m = 0;
  unsigned d = 0;
  swscanf(text, L"%d-%u-%u", &y, &m, &d);
  return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

// Copies from the screen DC, so the result includes the frame and anything overlapping it; the
// window must already be visible and painted.
bool WriteBmp(const wchar_t* path, HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files keep it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // bits points straight into the bitmap's pixel memory, which the bitmap owns, so it must be
  // written out before DeleteObject.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch the blit; flush it before reading bits directly.
  GdiFlush();
  // Rows are padded to a multiple of 4 bytes: width 801 needs 2403 bytes, giving a stride of 2404.
  const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD imageBytes = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // There is no palette at 24 bits, so pixels start right after the headers, at 14 + 40 = 54.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  info.bmiHeader.biSizeImage = imageBytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), imageBytes);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Stream failure is sticky, so this also reports a failed open.
  return static_cast<bool>(out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) {
    fwprintf(stderr, L"usage: window_screenshot_win32 OUT.bmp BASEDIR BEGIN END\n");
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  TFrmMain window(SystemDialogs(), false);
  window.ShowCentred();
  SetWindowTextW(window.EditBaseDir.Handle(), argv[2]);
  window.DateTimeEditBegin.SetDate(ParseDate(argv[3]));
  window.DateTimeEditEnd.SetDate(ParseDate(argv[4]));
  // SendMessageW handles the click before returning, so the folder and dates must be set by now.
  SendMessageW(window.ButtonStart, BM_CLICK, 0, 0);
  // A few rows selected, the first one clicked, as an operator leaves them.
  for (int row : {2, 3, 4}) {
    ListView_SetItemState(window.ListView.Handle(), row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Other windows would otherwise cover the captured area.
  SetForegroundWindow(window.Handle());
  SetFocus(window.ListView.Handle());
  RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Dispatches messages for at least a second (20 x 50 ms) so late painting reaches the screen
  // before the capture.
  for (int i = 0; i < 20; ++i) {
    PumpMessages(window.Handle());
    Sleep(50);
  }
  return WriteBmp(argv[1], window.Handle()) ? 0 : 1;
}
