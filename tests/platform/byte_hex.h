#pragma once
// Bytes as hex text, for failure messages.

#include <string>
#include <string_view>

namespace test_support {

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
    text += ' ';
  }
  return text;
}

}  // namespace test_support
