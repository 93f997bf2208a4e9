#include "platform/case_map.h"

#include <unicode/uchar.h>

namespace platform {
namespace detail {

TUpperTable BuildUpperTable() {
  TUpperTable t{};
  for (UChar32 c = 0; c < 0x10000; ++c) {
    UChar32 upper = c;
    if (c < 0xD800 || c > 0xDFFF) upper = u_toupper(c);
    t[static_cast<std::size_t>(c)] = static_cast<char16_t>(upper <= 0xFFFF ? upper : c);
  }
  return t;
}

}  // namespace detail

void UpperInPlace(std::u16string& text) {
  const char16_t* table = UpperTable();
  for (char16_t& c : text) c = table[c];
}

std::u16string UpperCopy(std::u16string_view text) {
  std::u16string copy(text);
  UpperInPlace(copy);
  return copy;
}

}  // namespace platform
