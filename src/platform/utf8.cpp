#include "platform/utf8.h"

#include <unicode/ustring.h>

#include <climits>
#include <stdexcept>

namespace platform {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

void CheckLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT32_MAX) / 3) throw std::length_error("text too long");
}

}  // namespace

std::u16string FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  CheckLength(utf8.size());
  // A UTF-16 form never has more code units than the UTF-8 form has bytes.
  std::u16string text(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), kReplacement,
                       nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  CheckLength(text.size());
  // At most three bytes per UTF-16 code unit (a surrogate pair gives four for two).
  std::string utf8(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                     kReplacement, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("UTF-8 conversion failed");
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

}  // namespace platform
