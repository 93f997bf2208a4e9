#pragma once
// UTF-8 encoding of UTF-16 text for the runner's output: the same bytes as
// platform::ToUtf8, without the converter, for millions of short texts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/cpu_features.h"

// Most bytes one code unit can take (a surrogate pair takes four for two).
inline constexpr std::size_t kUtf8BytesPerUnit = 3;
// Bytes past the end of the result that EncodeUtf8 may overwrite.
inline constexpr std::size_t kUtf8Slack = 1;

// Writes the UTF-8 form of `text` at `dst`, which has room for
// kUtf8BytesPerUnit bytes per unit and kUtf8Slack more; an unpaired surrogate
// becomes U+FFFD. Returns the end of what was written.
inline char* EncodeUtf8(std::u16string_view text, char* dst) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char32_t c = *p;
    if (c < 0x80) {
#if LQ_SSE2
      // Eight ASCII units at a time.
      while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(units, units));
        p += 8;
        dst += 8;
      }
#endif
      while (p < end && *p < 0x80) *dst++ = static_cast<char>(*p++);
      continue;
    }
    ++p;
    if (c < 0x800) {
      *dst++ = static_cast<char>(0xC0 | c >> 6);
      *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
      // Three bytes, stored as four (the fourth is overwritten or slack).
      const std::uint32_t bytes =
          (0xE0 | c >> 12) | (0x80 | (c >> 6 & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16;
      const unsigned char out[4] = {static_cast<unsigned char>(bytes),
                                    static_cast<unsigned char>(bytes >> 8),
                                    static_cast<unsigned char>(bytes >> 16), 0};
      std::memcpy(dst, out, 4);
      dst += 3;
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
