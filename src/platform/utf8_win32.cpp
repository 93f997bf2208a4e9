#include <windows.h>

#include <climits>
#include <stdexcept>

#include "platform/utf8.h"

namespace platform {
namespace {

int CheckedLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX) / 3) throw std::length_error("text too long");
  return static_cast<int>(length);
}

}  // namespace

// Without WC_ERR_INVALID_CHARS / MB_ERR_INVALID_CHARS the system puts U+FFFD
// for what is no valid UTF-16 or UTF-8.
std::u16string FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = CheckedLength(utf8.size());
  // A UTF-16 form never has more code units than the UTF-8 form has bytes.
  std::u16string text(utf8.size(), u'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size,
                                         reinterpret_cast<wchar_t*>(text.data()), size);
  if (length <= 0) throw std::runtime_error("UTF-8 conversion failed");
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  const int size = CheckedLength(text.size());
  // At most three bytes per UTF-16 code unit (a surrogate pair gives four for two).
  std::string utf8(text.size() * 3, '\0');
  const int length = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(text.data()),
                                         size, utf8.data(), size * 3, nullptr, nullptr);
  if (length <= 0) throw std::runtime_error("UTF-8 conversion failed");
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

}  // namespace platform
