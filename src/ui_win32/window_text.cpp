/*
 * Reads and sets a window's text, copying it through NUL-terminated strings.
 */
#include "ui_win32/window_text.h"

#include "ui_win32/win32_text.h"

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // The reported length can exceed the text, so the copied count decides; zero gives an empty
  // string.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void SetWindowTextU16(HWND hwnd, std::u16string_view text) {
  const std::u16string copy(text);
  SetWindowTextW(hwnd, Wide(copy));
}
