#include "platform/code_page.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/compiler.h"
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

// The following byte of the pair at `index` of kPair is decoded afresh.
constexpr bool KeepsTrail(std::size_t index) {
  return (cp936::kPairKeepsTrail[index >> 6] >> (index & 63)) & 1;
}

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
    if (KeepsTrail(index)) [[unlikely]] {
      ++pos;
    } else {
      pos += 2;
    }
  }
  return static_cast<std::size_t>(dst - dstStart);
}

// The units decoded from non-ASCII bytes are UTF-8 without surrogates.
constexpr bool NoSurrogates() {
  for (const char16_t unit : cp936::kPair) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  }
  for (const char16_t unit : cp936::kSingle) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  }
  return true;
}
static_assert(NoSurrogates(), "AnsiToUtf8 encodes unit by unit");

// What AnsiRoundTrips counts on: a byte alone outside the lead bytes, and
// every pair that decodes as one, encode back to themselves.
constexpr bool PairsAndSinglesRoundTrip() {
  for (unsigned b = 0x80; b < 0x100; ++b) {
    if (b - kFirstLead < kLeadCount) continue;
    if (cp936::kEncode[cp936::kSingle[b]] != b) return false;
  }
  for (std::size_t index = 0; index < cp936::kPair.size(); ++index) {
    if (KeepsTrail(index)) continue;
    const unsigned pair = static_cast<unsigned>((index >> 8) + kFirstLead) << 8 | (index & 0xFF);
    if (cp936::kEncode[cp936::kPair[index]] != pair) return false;
  }
  return true;
}
static_assert(PairsAndSinglesRoundTrip());

// The UTF-8 form of one unit that is no surrogate; three bytes are stored as
// four (the fourth is overwritten or slack).
LQ_ALWAYS_INLINE char* PutUtf8(char16_t unit, char* dst) {
  const char32_t c = unit;
  if (c < 0x80) {
    *dst = static_cast<char>(c);
    return dst + 1;
  }
  if (c < 0x800) {
    dst[0] = static_cast<char>(0xC0 | c >> 6);
    dst[1] = static_cast<char>(0x80 | (c & 0x3F));
    return dst + 2;
  }
  const unsigned char out[4] = {static_cast<unsigned char>(0xE0 | c >> 12),
                                static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)),
                                static_cast<unsigned char>(0x80 | (c & 0x3F)), 0};
  std::memcpy(dst, out, 4);
  return dst + 3;
}

// The length of the ASCII run at the start of [p, end).
LQ_ALWAYS_INLINE std::size_t AsciiRun(const char* p, const char* end) {
  const char* q = p;
#if LQ_SSE2
  while (end - q >= 16) {
    const auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q))));
    if (high != 0)
      return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(high));
    q += 16;
  }
#endif
  while (q < end && static_cast<unsigned char>(*q) < 0x80) ++q;
  return static_cast<std::size_t>(q - p);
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

char16_t* AnsiToUtf16(std::string_view bytes, char16_t* dst) {
  return dst + DecodeInto(bytes, dst);
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string text;
  AppendFromAnsi(bytes, text);
  return text;
}

namespace {

// The trail bytes after which a lead byte stands alone are the same for
// every lead byte: those below 0x40, 0x7F and 0xFF.
constexpr bool IsKeptTrail(unsigned trail) {
  return trail < 0x40 || trail == 0x7F || trail == 0xFF;
}
constexpr bool KeptTrailsByValue() {
  for (std::size_t index = 0; index < cp936::kPair.size(); ++index) {
    if (KeepsTrail(index) != IsKeptTrail(index & 0xFF)) return false;
  }
  return true;
}
static_assert(KeptTrailsByValue());

// The two bytes at `p` as an index of TPairUtf8: one load, in the
// machine's byte order.
LQ_ALWAYS_INLINE std::size_t PairWord(const char* p) {
  std::uint16_t word;
  std::memcpy(&word, p, 2);
  return word;
}

// Per two bytes, indexed by the two as one word (PairWord): the
// UTF-8 bytes of the pair's unit (up to three, stored as four) and their
// count << 24. The count is 0 where the lead byte stands alone or is none (a
// kept trail; 0x80 and 0xFF), and 3 for a first byte below 0x80, which no
// pair has: the steps of ShortAnsiToUtf8 read such words past a run.
struct TPairUtf8 {
  std::uint32_t entries[std::size_t{1} << 16] = {};
  TPairUtf8() {
    for (unsigned lead = 0; lead < 0x100; ++lead) {
      for (unsigned trail = 0; trail < 0x100; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        std::uint32_t& entry = entries[PairWord(bytes)];
        if (lead < 0x80) {
          entry = 3u << 24;
          continue;
        }
        if (lead - kFirstLead >= kLeadCount || IsKeptTrail(trail)) continue;
        char utf8[4] = {};
        const char16_t unit = cp936::kPair[std::size_t{lead - kFirstLead} << 8 | trail];
        const auto count = static_cast<std::uint32_t>(PutUtf8(unit, utf8) - utf8);
        std::memcpy(&entry, utf8, 4);
        entry = (entry & 0xFFFFFF) | count << 24;
      }
    }
  }
};

const TPairUtf8 g_pairUtf8;

// Converts the run of non-ASCII bytes at `p`: characters of two bytes mostly
// come in runs. Neither step waits for a load: the source's is guessed as two
// and the destination's as three (CJK), and only checked against the trail
// byte and the table. Their branches differ in their stores, so that no
// select joins them.
LQ_ALWAYS_INLINE const char* NonAsciiToUtf8(const char* p, const char* end, char*& dst) {
  while (p < end && static_cast<unsigned char>(*p) >= 0x80) {
    const auto byte = static_cast<unsigned char>(*p);
    const unsigned row = byte - kFirstLead;
    if (row >= kLeadCount || p + 1 == end) [[unlikely]] {
      dst = PutUtf8(cp936::kSingle[byte], dst);
      ++p;
      continue;
    }
    const auto trail = static_cast<unsigned char>(p[1]);
    const std::size_t index = std::size_t{row} << 8 | trail;
    if (IsKeptTrail(trail)) [[unlikely]] {
      dst = PutUtf8(cp936::kPair[index], dst);  // the lead byte alone
      ++p;
      continue;
    }
    const std::uint32_t entry = g_pairUtf8.entries[PairWord(p)];
    if (entry >> 24 == 3) [[likely]] {
      std::memcpy(dst, &entry, 4);
      dst += 3;
    } else {
      dst = PutUtf8(cp936::kPair[index], dst);
    }
    p += 2;
  }
  return p;
}

}  // namespace

char* AnsiToUtf8(std::string_view bytes, char* dst) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const std::size_t ascii = AsciiRun(p, end);
    std::memcpy(dst, p, ascii);
    dst += ascii;
    p = NonAsciiToUtf8(p + ascii, end, dst);
  }
  return dst;
}

char* PaddedAnsiToUtf8(std::string_view bytes, char* dst) {
#if LQ_SSE2
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // Sixteen bytes copied at a step, kept up to the first non-ASCII byte or
    // the end.
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), block);
    auto stops = static_cast<unsigned>(_mm_movemask_epi8(block));
    const auto left = static_cast<std::size_t>(end - p);
    if (left < 16) stops |= 1u << left;
    if (stops == 0) {
      p += 16;
      dst += 16;
      continue;
    }
    const auto ascii = static_cast<std::size_t>(std::countr_zero(stops));
    dst += ascii;
    p = NonAsciiToUtf8(p + ascii, end, dst);
  }
  return dst;
#else
  return AnsiToUtf8(bytes, dst);
#endif
}

char* ShortAnsiToUtf8(std::string_view bytes, std::uint64_t high, char* dst) {
#if LQ_SSE2
  // Each ASCII run is copied 16 bytes at a step and each run of pairs four
  // pairs at a step, up to where the masks say it ends: no branch on the
  // bytes inside a run. A run that is not all pairs of three UTF-8 bytes,
  // or whose last lead byte has no trail, goes the long way.
  const char* const p = bytes.data();
  const std::size_t n = bytes.size();
  const std::uint64_t stops = high | std::uint64_t{1} << n;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t ascii = CountTrailingZeros(stops >> pos);
    for (std::size_t k = 0;;) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + k)));
      k += 16;
      if (k >= ascii) break;
    }
    dst += ascii;
    pos += ascii;
    if (pos >= n) return dst;
    const std::size_t run = CountTrailingZeros(~(high >> pos));
    const std::size_t pairs = (run + 1) / 2;
    const char* const q = p + pos;
    // Words past the run read as three bytes.
    std::uint32_t all = (run & 1) != 0 && pos + run == n ? 0 : ~std::uint32_t{0};
    for (std::size_t k = 0; k < pairs; k += 4) {
      for (std::size_t j = k; j < k + 4; ++j) {
        const std::uint32_t entry = g_pairUtf8.entries[PairWord(q + 2 * j)];
        std::memcpy(dst + 3 * j, &entry, 4);
        all &= entry;
      }
    }
    if (all >> 24 == 3) [[likely]] {
      dst += 3 * pairs;
      pos += 2 * pairs;
    } else {
      pos = static_cast<std::size_t>(NonAsciiToUtf8(q, p + n, dst) - p);
    }
  }
#else
  static_cast<void>(high);
  return AnsiToUtf8(bytes, dst);
#endif
}

bool AnsiRoundTrips(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    p += AsciiRun(p, end);
    if (p == end) break;
    const auto byte = static_cast<unsigned char>(*p);
    const unsigned row = byte - kFirstLead;
    if (row >= kLeadCount) {
      // 0x80 and 0xFF, the bytes alone that encode back to themselves.
      ++p;
      continue;
    }
    if (p + 1 == end || KeepsTrail(std::size_t{row} << 8 | static_cast<unsigned char>(p[1]))) {
      return false;
    }
    p += 2;
  }
  return true;
}

bool PaddedAnsiRoundTrips(std::string_view bytes) {
#if LQ_SSE2
  // In a run of bytes at or above 0x80 that starts a character, each lead
  // byte takes the next as its trail, 0x80 and 0xFF aside; so a run of odd
  // length takes the byte after it, which must be no kept trail nor the end.
  // The bytes so taken, 32 at a step, as in a scan for escaped characters:
  // runs that start on an odd bit carry out of the sum with the run, those
  // on an even bit do not.
  static_assert(kFirstLead == 0x81 && kLeadCount == 0x7E);
  constexpr std::uint32_t kEvenBits = 0x55555555;
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  std::uint32_t taken = 0;  // bit 0: the step's first byte is a trail of the byte before
  for (std::size_t i = 0; i < n; i += 32) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16));
    const auto bits = [](__m128i low, __m128i high) {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
             static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
    };
    const std::size_t left = n - i;
    const std::uint32_t inside = left >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << left) - 1;
    const std::uint32_t high = bits(lo, hi) & inside;
    if (high == 0 && taken == 0) continue;
    const auto equal = [&](char c) {
      const __m128i value = _mm_set1_epi8(c);
      return bits(_mm_cmpeq_epi8(lo, value), _mm_cmpeq_epi8(hi, value));
    };
    if ((equal('\x80') | equal('\xFF')) & inside) return AnsiRoundTrips(bytes);
    const __m128i max3F = _mm_set1_epi8(0x3F);
    const std::uint32_t below40 = bits(_mm_cmpeq_epi8(_mm_min_epu8(lo, max3F), lo),
                                       _mm_cmpeq_epi8(_mm_min_epu8(hi, max3F), hi));
    // The bytes a lead byte cannot take; the end counts as one.
    const std::uint32_t kept = ((below40 | equal('\x7F')) & inside) | ~inside;
    const std::uint32_t leads = high & ~taken;
    const std::uint32_t follows = leads << 1 | taken;
    const std::uint32_t oddStarts = leads & ~kEvenBits & ~follows;
    const std::uint32_t sum = oddStarts + leads;
    const bool carry = sum < leads;
    const std::uint32_t trails = (kEvenBits ^ sum << 1) & follows;
    if (trails & ~high & kept) return false;
    taken = carry;
  }
  return taken == 0;
#else
  return AnsiRoundTrips(bytes);
#endif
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
