/*
 * Asks Windows for an error's message and converts it to UTF-8, falling back to "error " and the
 * number when there is no text.
 */
#include <windows.h>

#include <string_view>

#include "platform/system_error_text.h"
#include "platform/utf8.h"

namespace platform {

std::string SystemErrorText(int error) {
  wchar_t* text = nullptr;
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments
  // are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view message(text, text ? length : 0);
  // The system's texts end with a line break.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n')) {
    message.remove_suffix(1);
  }
  std::string utf8 = message.empty()
                         ? "error " + std::to_string(static_cast<unsigned long>(error))
                         : ToUtf8(std::u16string_view(
                               reinterpret_cast<const char16_t*>(message.data()), message.size()));
  // The message views this buffer, so it is freed only after the conversion.
  LocalFree(text);
  return utf8;
}

}  // namespace platform
