/*
 * Turns input bytes into UTF-16 text, taking the form modulo 3 so that every byte value picks a
 * reading.
 */
#include "fuzz_input.h"

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace fuzz {

std::u16string TextOf(std::uint8_t form, std::string_view bytes) {
  switch (form % 3) {
    case 0: return platform::FromAnsi(bytes);
    case 1: return platform::FromUtf8(bytes);
    default: {
      std::u16string text;
      // An odd last byte is dropped; 0x41 0x00 gives U+0041.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                             static_cast<std::uint8_t>(bytes[i + 1]) << 8));
      }
      return text;
    }
  }
}

}  // namespace fuzz
