#include "platform/code_page.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cpu_features.h"
#include "platform/generated/cp936_decode_table.h"
#include "platform/generated/cp936_encode_table.h"

namespace platform {
namespace {

using cp936::kFirstLead;
using cp936::kLeadCount;

constexpr bool AsciiIsIdentity() {
  for (unsigned b = 0; b < 0x80; ++b) {
    if (cp936::kSingle[b] != b || cp936::kEncode[b] != b) return false;
  }
  return true;
}
static_assert(AsciiIsIdentity(), "the ASCII paths copy bytes and units unchanged");
static_assert(kFirstLead >= 0x80 && kFirstLead + kLeadCount <= 0x100);

// Decodes `bytes` into `dst`, which has room for bytes.size() units: no step
// writes more units than it consumes bytes. Returns the units written.
std::size_t DecodeInto(std::string_view bytes, char16_t* const dstStart) {
  const char* const data = bytes.data();
  const std::size_t end = bytes.size();
  char16_t* dst = dstStart;
  std::size_t pos = 0;
  while (pos < end) {
    const auto byte = static_cast<unsigned char>(data[pos]);
    if (byte < 0x80) {
#if LQ_SSE2
      // Sixteen bytes widened at a step, kept up to the first non-ASCII byte.
      while (pos + 16 <= end) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(block, zero));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
        const std::size_t ascii = high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
        dst += ascii;
        pos += ascii;
        if (high != 0) break;
      }
#endif
      while (pos + 8 <= end) {
        std::uint64_t word;
        std::memcpy(&word, data + pos, 8);
        if (word & 0x8080808080808080u) break;
        for (int k = 0; k < 8; ++k) dst[k] = static_cast<unsigned char>(data[pos + k]);
        dst += 8;
        pos += 8;
      }
      while (pos < end && static_cast<unsigned char>(data[pos]) < 0x80) *dst++ = data[pos++];
      continue;
    }
    const unsigned row = byte - kFirstLead;
    if (row >= kLeadCount || pos + 1 == end) {
      // A byte alone, or a lead byte at the end.
      *dst++ = cp936::kSingle[byte];
      ++pos;
      continue;
    }
    const std::size_t index = std::size_t{row} << 8 | static_cast<unsigned char>(data[pos + 1]);
    *dst++ = cp936::kPair[index];
    // A branch, not arithmetic: the next step need not wait for the bit.
    if ((cp936::kPairKeepsTrail[index >> 6] >> (index & 63)) & 1) [[unlikely]] {
      ++pos;
    } else {
      pos += 2;
    }
  }
  return static_cast<std::size_t>(dst - dstStart);
}

bool IsSilentAstral(char32_t c) {
  const auto& ranges = cp936::kSilentAstralRanges;
  for (std::size_t i = 0; i < ranges.size(); i += 2) {
    if (c >= ranges[i] && c <= ranges[i + 1]) return true;
  }
  return false;
}

}  // namespace

void AppendFromAnsi(std::string_view bytes, std::u16string& out) {
  const std::size_t start = out.size();
  out.resize(start + bytes.size());
  out.resize(start + DecodeInto(bytes, out.data() + start));
}

char16_t* TDecodeBuffer::Reserve(std::size_t keep, std::size_t units) {
  if (units <= capacity_) return data_.get();
  const std::size_t capacity = std::max(units, capacity_ + capacity_ / 2);
  auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
  if (keep > 0) std::memcpy(data.get(), data_.get(), std::min(keep, capacity_) * sizeof(char16_t));
  data_ = std::move(data);
  capacity_ = capacity;
  return data_.get();
}

std::u16string_view DecodeAnsiInto(std::string_view bytes, TDecodeBuffer& buffer) {
  char16_t* const data = buffer.Reserve(0, bytes.size());
  return std::u16string_view(data, DecodeInto(bytes, data));
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string text;
  AppendFromAnsi(bytes, text);
  return text;
}

void AppendToAnsi(std::u16string_view text, std::string& out) {
  const std::size_t start = out.size();
  // At most two bytes per unit.
  out.resize(start + text.size() * 2);
  char* const dstStart = out.data() + start;
  char* dst = dstStart;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      *dst++ = static_cast<char>(unit);
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A character outside the BMP: none is in the code page.
      const char32_t c = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
      if (!IsSilentAstral(c)) *dst++ = '?';
      continue;
    }
    const std::uint16_t code = cp936::kEncode[unit];
    if (code < 0x100) {
      *dst++ = static_cast<char>(code);
    } else if (code != cp936::kEncodeNothing) {
      *dst++ = static_cast<char>(code >> 8);
      *dst++ = static_cast<char>(code & 0xFF);
    }
  }
  out.resize(start + static_cast<std::size_t>(dst - dstStart));
}

std::string ToAnsi(std::u16string_view text) {
  std::string bytes;
  AppendToAnsi(text, bytes);
  return bytes;
}

}  // namespace platform
