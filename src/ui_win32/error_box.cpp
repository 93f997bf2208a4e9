/*
 * Turns the exception being handled into text and shows it in the installed box, or in a system
 * message box when none is set.
 */
#include "ui_win32/error_box.h"

#include <exception>
#include <utility>

#include "platform/native_path.h"
#include "ui_win32/win32_text.h"

namespace {

TErrorBox& CurrentBox() {
  static TErrorBox box;
  return box;
}

}  // namespace

void SetErrorBox(TErrorBox box) { CurrentBox() = std::move(box); }

void ShowCurrentErrorBox(HWND owner) {
  std::u16string text;
  try {
    // Rethrows the current exception just to learn its type; without one, this ends the program.
    throw;
  } catch (const std::exception& error) {
    text = platform::FromUtf8(error.what());
  } catch (...) {
    text = u"未知错误";
  }
  if (CurrentBox()) {
    CurrentBox()(owner, text);
    return;
  }
  MessageBoxW(owner, Wide(text), L"logquery", MB_OK | MB_ICONERROR);
}
