#pragma once
// UTF-8 encoding of UTF-16 text for the runner's output: the same bytes as
// platform::ToUtf8, without the converter, for millions of short texts.

#include <cstddef>
#include <string_view>

// Most bytes one code unit can take (a surrogate pair takes four for two).
inline constexpr std::size_t kUtf8BytesPerUnit = 3;

// Writes the UTF-8 form of `text` at `dst`, which has room for
// kUtf8BytesPerUnit bytes per unit; an unpaired surrogate becomes U+FFFD.
// Returns the end of what was written.
inline char* EncodeUtf8(std::u16string_view text, char* dst) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char32_t c = *p++;
    if (c < 0x80) {
      *dst++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *dst++ = static_cast<char>(0xC0 | c >> 6);
      *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
      *dst++ = static_cast<char>(0xE0 | c >> 12);
      *dst++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      const char32_t code = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
      *dst++ = static_cast<char>(0xF0 | code >> 18);
      *dst++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
      *dst++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
      *dst++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *dst++ = static_cast<char>(0xEF);
      *dst++ = static_cast<char>(0xBF);
      *dst++ = static_cast<char>(0xBD);
    }
  }
  return dst;
}
