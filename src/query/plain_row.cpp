#include "query/plain_row.h"

#include <bit>

#include "logdata/scan/raw_fields.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

namespace {

using namespace plainrow;

// Whether `n` (at most 10) decimal digits at `digits` are a value up to
// 2147483647.
bool FitsInt32(const char* digits, std::size_t n) {
  return n < 10 || digits[0] < '2' || std::string_view(digits, 10) <= "2147483647";
}

// Whether `field`, with 16 readable bytes from its start, is 1 to 10
// decimal digits of a value up to 2147483647 (PlainDigitsValue reads it).
bool PaddedPlainDigits(std::string_view field) {
  const std::size_t n = field.size();
  if (n - 1 >= 10) return false;
#if LQ_SSE2
  const __m128i units = _mm_sub_epi8(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data())), _mm_set1_epi8('0'));
  const auto digits = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(units, _mm_set1_epi8(9)), units)));
  const unsigned wanted = (1u << n) - 1;
  return (digits & wanted) == wanted && FitsInt32(field.data(), n);
#else
  return PlainDigitsValue(field.data(), n) >= 0;
#endif
}

// Bit k set when byte k of the 32 at `p` is a TAB, NUL, or at or above 0x80.
struct TBlockBits {
  std::uint32_t tabs;
  std::uint32_t zeros;
  std::uint32_t high;
};
TBlockBits BlockBits(const char* p) {
#if LQ_SSE2
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const auto bits = [](__m128i low, __m128i high) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
  };
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i zero = _mm_setzero_si128();
  return {bits(_mm_cmpeq_epi8(lo, tab), _mm_cmpeq_epi8(hi, tab)),
          bits(_mm_cmpeq_epi8(lo, zero), _mm_cmpeq_epi8(hi, zero)), bits(lo, hi)};
#else
  TBlockBits bits{0, 0, 0};
  for (int k = 0; k < 32; ++k) {
    bits.tabs |= std::uint32_t{p[k] == '\t'} << k;
    bits.zeros |= std::uint32_t{p[k] == '\0'} << k;
    bits.high |= std::uint32_t{static_cast<unsigned char>(p[k]) >= 0x80} << k;
  }
  return bits;
#endif
}

// The bits of the bytes of [i, n) among the 32 from i.
std::uint32_t Inside(std::size_t i, std::size_t n) {
  return n - i >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << (n - i)) - 1;
}

// The places of the first kFields TABs of the `n` bytes at `p`, `n`
// for those missing, and the bytes at or above 0x80 among the blocks read;
// false when one of those bytes is NUL. Reads past the end up to
// kStoredLinePadding bytes.
bool FindFieldEnds(const char* p, std::size_t n, std::uint32_t (&ends)[kFields],
                   std::uint64_t& high) {
  static_assert(kStoredLinePadding >= 32);
  // With room for the places written past kFields.
  std::uint32_t tabs[kFields + 32];
  std::size_t count = 0;
  high = 0;
  for (std::size_t i = 0; i < n && count < kFields; i += 32) {
    const std::uint32_t inside = Inside(i, n);
    const TBlockBits bits = BlockBits(p + i);
    if (bits.zeros & inside) return false;
    high |= bits.high & inside;
    for (std::uint32_t mask = bits.tabs & inside; mask != 0; mask &= mask - 1) {
      tabs[count++] =
          static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(mask));
    }
  }
  for (std::size_t k = 0; k < kFields; ++k) {
    ends[k] = k < count ? tabs[k] : static_cast<std::uint32_t>(n);
  }
  return true;
}

// Bit k set when byte k of the 64 at `p` is a TAB, NUL, at or above 0x80, or
// no decimal digit.
struct THeadBits {
  std::uint64_t tabs;
  std::uint64_t zeros;
  std::uint64_t high;
  std::uint64_t nonDigits;
};
THeadBits HeadBits(const char* p) {
  THeadBits bits{0, 0, 0, 0};
  for (std::size_t i = 0; i < 64; i += 32) {
    const TBlockBits block = BlockBits(p + i);
    bits.tabs |= std::uint64_t{block.tabs} << i;
    bits.zeros |= std::uint64_t{block.zeros} << i;
    bits.high |= std::uint64_t{block.high} << i;
#if LQ_SSE2
    const auto digits = [](const char* at) {
      const __m128i units =
          _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('0'));
      return static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(units, _mm_set1_epi8(9)), units)));
    };
    bits.nonDigits |= std::uint64_t{~(digits(p + i) | digits(p + i + 16) << 16)} << i;
#else
    for (std::size_t k = 0; k < 32; ++k) {
      const unsigned digit = static_cast<unsigned char>(p[i + k]) - unsigned{'0'};
      bits.nonDigits |= std::uint64_t{digit > 9} << (i + k);
    }
#endif
  }
  return bits;
}

// The bytes of the `n` at `p` up to the first TAB, as field 12; false when
// they are none or hold a NUL. `bitsOf` gives the TAB, NUL and high-byte bits
// of 32 bytes (as BlockBits does); reads up to 31 bytes past the end.
template <typename BlockBitsOf>
LQ_ALWAYS_INLINE bool ReadDateWith(BlockBitsOf bitsOf, const char* p, std::size_t n,
                                   std::string_view& date, bool& ascii) {
  std::uint32_t high = 0;
  for (std::size_t i = 0; i < n; i += 32) {
    const TBlockBits bits = bitsOf(p + i);
    const std::uint32_t inside = Inside(i, n);
    const std::uint32_t tabs = bits.tabs & inside;
    const std::uint32_t before = tabs != 0 ? (tabs & (0u - tabs)) - 1 : inside;
    if (bits.zeros & before) return false;
    high |= bits.high & before;
    if (tabs != 0) {
      n = i + static_cast<std::size_t>(std::countr_zero(tabs));
      break;
    }
  }
  if (n == 0) return false;
  date = std::string_view(p, n);
  ascii = high == 0;
  return true;
}

bool ReadDate(const char* p, std::size_t n, std::string_view& date, bool& ascii) {
  return ReadDateWith([](const char* at) { return BlockBits(at); }, p, n, date, ascii);
}

enum class TShortRow { kPlain, kNotPlain, kLong };

// The field ends of a head whose fields 3 to 11 lie in its first 64 bytes,
// from its masks, and the checks of fields 3 to 11 (kLong for any other
// head). `fields` is set to their bits, with the TAB after them.
// kTzcnt: for code where counting the zeros of 0 (64) takes no test.
template <bool kTzcnt = false>
LQ_ALWAYS_INLINE TShortRow ReadShortFields(const char* p, std::size_t n, const THeadBits& bits,
                                           TPlainRow& row, std::uint64_t& fields) {
  const std::uint64_t inside = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  // A TAB at bit 63, or none, makes a row whose field 11 ends there or
  // later, which is read the long way; without kTzcnt, bit 63 stands for
  // the TABs missing.
  constexpr std::uint64_t kMissing = kTzcnt ? 0 : std::uint64_t{1} << 63;
  std::uint64_t tabs = (bits.tabs & inside) | kMissing;
  std::uint32_t* const ends = row.ends;
  for (int k = 0; k < kFields - 1; ++k) {
    ends[k] = static_cast<std::uint32_t>(kTzcnt ? std::countr_zero(tabs)
                                                : platform::CountTrailingZeros(tabs));
    tabs &= tabs - 1;
    tabs |= kMissing;
  }
  if (ends[kOther] >= 63) return TShortRow::kLong;
  fields = BitRange(0, ends[kOther]) | std::uint64_t{1} << ends[kOther];
  const std::uint64_t fieldTabs = bits.tabs & fields;
  if ((fieldTabs & (fieldTabs << 1 | 1)) != 0 || (bits.zeros & fields) != 0) {
    return TShortRow::kNotPlain;  // an empty field, or a NUL
  }
  // Fields 3, 5, 6 and 9 of digits only, each read as a 32-bit value: the
  // digits of all four at once, then their lengths (none is empty), those
  // of fields 3, 5 and 6 at once while all are below 8.
  const std::uint64_t digitBits = BitRange(0, ends[kAct]) | BitRange(ends[kMap] + 1, ends[kX]) |
                                  BitRange(ends[kX] + 1, ends[kY]) |
                                  BitRange(ends[kItem] + 1, ends[kCount]);
  if ((bits.nonDigits & digitBits) != 0) return TShortRow::kNotPlain;
  const auto fits = [p](std::size_t first, std::size_t end) {
    return end - first <= 10 && FitsInt32(p + first, end - first);
  };
  const std::size_t shortLengths =
      ends[kAct] | (ends[kX] - ends[kMap] - 1) | (ends[kY] - ends[kX] - 1);
  if ((shortLengths >= 8 && (!fits(0, ends[kAct]) || !fits(ends[kMap] + 1, ends[kX]) ||
                             !fits(ends[kX] + 1, ends[kY]))) ||
      !fits(ends[kItem] + 1, ends[kCount])) {
    return TShortRow::kNotPlain;
  }
  row.shortHead = true;
  row.headHigh = bits.high & inside;
  row.head = p;
  row.nAct = static_cast<std::int32_t>(PlainDigitsValue(p, ends[kAct]));
  return TShortRow::kPlain;
}

// ReadPlainRow for a stored line whose fields 3 to 11 lie in its first 64
// bytes (kLong for any other): their TABs, NULs and digits from one set of
// masks; field 12 is read apart, from the head or the tail.
TShortRow ReadShortRow(const TStoredLine& line, const TPlainDate& last, TPlainRow& row) {
  static_assert(kStoredLinePadding >= 64);  // the first 64 bytes of any head are read
  const char* const p = line.head.data();
  const std::size_t n = line.head.size();
  const THeadBits bits = HeadBits(p);
  std::uint64_t fields;
  const TShortRow read = ReadShortFields(p, n, bits, row, fields);
  if (read != TShortRow::kPlain) return read;
  const std::size_t dateStart = row.ends[kOther] + 1;
  const bool inHead = dateStart < n;
  if (!inHead && line.follows && line.tail.data() == last.bytes.data() &&
      line.tail.size() == last.bytes.size()) {
    // The date of the row before, read then.
    row.date = last.bytes;
    row.dateAscii = last.ascii;
  } else if (!ReadDate(inHead ? p + dateStart : line.tail.data(),
                       inHead ? n - dateStart : line.tail.size(), row.date, row.dateAscii)) {
    return TShortRow::kNotPlain;
  }
  row.ascii = (bits.high & fields) == 0 && row.dateAscii;
  return TShortRow::kPlain;
}

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE

LQ_ALWAYS_INLINE __m256i Avx2Load(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

LQ_ALWAYS_INLINE std::uint32_t Avx2Bits(__m256i matches) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(matches));
}

LQ_ALWAYS_INLINE std::uint64_t Avx2Bits(__m256i low, __m256i high) {
  return Avx2Bits(low) | std::uint64_t{Avx2Bits(high)} << 32;
}

// 0xFF for each decimal digit.
LQ_ALWAYS_INLINE __m256i Avx2Digits(__m256i bytes) {
  const __m256i units = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(units, _mm256_set1_epi8(9)), units);
}

// HeadBits of the 64 bytes in `low` and `high`.
LQ_ALWAYS_INLINE THeadBits Avx2HeadBits(__m256i low, __m256i high) {
  const __m256i tab = _mm256_set1_epi8('\t');
  const __m256i zero = _mm256_setzero_si256();
  return {Avx2Bits(_mm256_cmpeq_epi8(low, tab), _mm256_cmpeq_epi8(high, tab)),
          Avx2Bits(_mm256_cmpeq_epi8(low, zero), _mm256_cmpeq_epi8(high, zero)),
          Avx2Bits(low, high), ~Avx2Bits(Avx2Digits(low), Avx2Digits(high))};
}

// The row of the line of `n` bytes at `p`, with no blank at either end,
// from the masks of its first 64 bytes and of the 64 from byte m on (m is
// 64, or n when the line is shorter): field 3's start from the TABs of the
// first, the head's masks joined from both. `readDate(at, date, ascii)`
// reads field 12 from byte `at` of the line, as ReadDateWith does.
template <typename ReadDateAt>
LQ_ALWAYS_INLINE TShortRow Avx2RowFromMasks(const char* p, std::size_t n, const THeadBits& first,
                                            const THeadBits& second, std::size_t m, TPlainRow& row,
                                            ReadDateAt readDate) {
  const std::uint64_t inside = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
  std::uint64_t lineTabs = first.tabs & inside;
  lineTabs &= lineTabs - 1;
  lineTabs &= lineTabs - 1;
  // No TAB 2 before byte 63.
  if ((lineTabs & ~(std::uint64_t{1} << 63)) == 0) return TShortRow::kLong;
  const std::size_t start = platform::CountTrailingZeros(lineTabs) + 1;
  const char* const head = p + start;
  const std::size_t headSize = n - start;
  const auto join = [start, m](std::uint64_t low, std::uint64_t high) {
    return low >> start | high << (m - start);
  };
  const THeadBits bits{join(first.tabs, second.tabs), join(first.zeros, second.zeros),
                       join(first.high, second.high), join(first.nonDigits, second.nonDigits)};
  std::uint64_t fields;
  const TShortRow read = ReadShortFields<true>(head, headSize, bits, row, fields);
  if (read != TShortRow::kPlain) return read;
  const std::size_t dateStart = row.ends[kOther] + 1;
  if (dateStart >= headSize) return TShortRow::kNotPlain;  // no field 12
  if (!readDate(start + dateStart, row.date, row.dateAscii)) return TShortRow::kNotPlain;
  row.ascii = (bits.high & fields) == 0 && row.dateAscii;
  return TShortRow::kPlain;
}

// Field 12 from the 32 bytes loaded at each step.
LQ_ALWAYS_INLINE bool Avx2ReadDate(const char* p, std::size_t n, std::string_view& date,
                                   bool& ascii) {
  const auto dateBits = [](const char* at) {
    const __m256i bytes = Avx2Load(at);
    const __m256i tab = _mm256_set1_epi8('\t');
    return TBlockBits{Avx2Bits(_mm256_cmpeq_epi8(bytes, tab)),
                      Avx2Bits(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())), Avx2Bits(bytes)};
  };
  return ReadDateWith(dateBits, p, n, date, ascii);
}

// ReadShortRow for an accepted line as read, with no blank at either end
// (kLong for any other), as StoredForm would keep it.
TShortRow Avx2ReadLineRow(std::string_view line, TPlainRow& row) {
  const char* const p = line.data();
  const std::size_t n = line.size();
  const auto unit = [](char c) { return static_cast<unsigned char>(c); };
  if (n == 0 || unit(p[0]) <= 0x20 || unit(p[n - 1]) <= 0x20) return TShortRow::kLong;
  // From its end when shorter, within the padding: the head's 64 bytes lie
  // in the two, so that its loads need not wait for where it starts.
  const std::size_t m = n < 64 ? n : 64;
  const THeadBits first = Avx2HeadBits(Avx2Load(p), Avx2Load(p + 32));
  const THeadBits second = Avx2HeadBits(Avx2Load(p + m), Avx2Load(p + m + 32));
  return Avx2RowFromMasks(p, n, first, second, m, row,
                          [p, n](std::size_t at, std::string_view& date, bool& ascii) {
                            return Avx2ReadDate(p + at, n - at, date, ascii);
                          });
}

// 0xFF for each CR and LF.
LQ_ALWAYS_INLINE __m256i Avx2Breaks(__m256i bytes) {
  return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                         _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')));
}

// Avx2ReadLineRow for the line that starts at `p`, found from the masks of
// its first 128 bytes, which lie in the data: `n` is set to the place of
// its break, or kNoBreak (with kLong) when none is among them.
constexpr std::size_t kNoBreak = ~std::size_t{0};
TShortRow Avx2ReadNextLineRow(const char* p, TPlainRow& row, std::size_t& n) {
  const __m256i b0 = Avx2Load(p);
  const __m256i b1 = Avx2Load(p + 32);
  const __m256i b2 = Avx2Load(p + 64);
  const __m256i b3 = Avx2Load(p + 96);
  const std::uint64_t lowBreaks = Avx2Bits(Avx2Breaks(b0), Avx2Breaks(b1));
  const std::uint64_t highBreaks = Avx2Bits(Avx2Breaks(b2), Avx2Breaks(b3));
  if (lowBreaks != 0) {
    n = static_cast<std::size_t>(std::countr_zero(lowBreaks));
  } else if (highBreaks != 0) {
    n = 64 + static_cast<std::size_t>(std::countr_zero(highBreaks));
  } else {
    n = kNoBreak;
    return TShortRow::kLong;
  }
  const auto unit = [](char c) { return static_cast<unsigned char>(c); };
  if (n == 0 || unit(p[0]) <= 0x20 || unit(p[n - 1]) <= 0x20) return TShortRow::kLong;
  const THeadBits first = Avx2HeadBits(b0, b1);
  const THeadBits second = Avx2HeadBits(b2, b3);
  // Field 12 lies in the 128 bytes: read from their masks when within 64
  // bytes of its start.
  const auto readDate = [&](std::size_t at, std::string_view& date, bool& ascii) {
    const std::size_t size = n - at;
    if (size > 64) return Avx2ReadDate(p + at, size, date, ascii);
    const auto from = [at](std::uint64_t low, std::uint64_t high) {
      return at >= 64 ? high >> (at - 64) : low >> at | high << (64 - at);
    };
    const std::uint64_t inside = size == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
    const std::uint64_t tabs = from(first.tabs, second.tabs) & inside;
    const std::uint64_t before = tabs != 0 ? (tabs & (0 - tabs)) - 1 : inside;
    if ((from(first.zeros, second.zeros) & before) != 0 || (before & 1) == 0) return false;
    date = std::string_view(p + at, static_cast<std::size_t>(std::popcount(before)));
    ascii = (from(first.high, second.high) & before) == 0;
    return true;
  };
  return Avx2RowFromMasks(p, n, first, second, 64, row, readDate);
}

LQ_END_AVX2_CODE
#endif

}  // namespace

bool ReadPlainRow(const TStoredLine& line, const TPlainDate& last, TPlainRow& row) {
  const char* const p = line.head.data();
  const std::size_t n = line.head.size();
  if (n == 0) return false;  // may have no data pointer
  const TShortRow shortRow = ReadShortRow(line, last, row);
  if (shortRow != TShortRow::kLong) return shortRow == TShortRow::kPlain;
  // The TABs that end fields 3 to 11 and, when the head has more, field 12.
  std::uint32_t tabs[kFields];
  std::uint64_t high;
  if (!FindFieldEnds(p, n, tabs, high)) return false;
  if (tabs[kOther] >= n) return false;
  std::size_t start = 0;
  for (int k = 0; k < kFields - 1; ++k) {
    if (tabs[k] <= start) return false;  // an empty field
    row.ends[k] = tabs[k];
    start = tabs[k] + 1;
  }
  // Field 12 from the head, or the tail when the head ends with field 11's TAB.
  const bool inHead = start < n;
  if (!ReadDate(inHead ? p + start : line.tail.data(), inHead ? n - start : line.tail.size(),
                row.date, row.dateAscii)) {
    return false;
  }
  row.head = p;
  row.shortHead = false;
  row.ascii = high == 0 && row.dateAscii;
  for (const int k : {kAct, kX, kY, kCount}) {
    if (!PaddedPlainDigits(Field(row, k))) return false;
  }
  row.nAct = static_cast<std::int32_t>(PlainDigitsValue(p, row.ends[kAct]));
  return true;
}

namespace {

// The row of a line as read, the long way: as the list would store it.
bool ReadStoredFormRow(std::string_view line, TPlainRow& row) {
  return ReadPlainRow(TStoredLine{StoredForm(line), {}}, TPlainDate{}, row);
}

}  // namespace

bool ReadLinePlainRow(std::string_view line, TPlainRow& row) {
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    const TShortRow read = Avx2ReadLineRow(line, row);
    if (read != TShortRow::kLong) return read == TShortRow::kPlain;
  }
#endif
  return ReadStoredFormRow(line, row);
}

TNextLineRead ReadNextLinePlainRow(const char* p, TPlainRow& row, std::size_t& n) {
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    TShortRow read = Avx2ReadNextLineRow(p, row, n);
    if (n == kNoBreak) return TNextLineRead::kNoBreak;
    if (read == TShortRow::kLong) {
      read =
          ReadStoredFormRow(std::string_view(p, n), row) ? TShortRow::kPlain : TShortRow::kNotPlain;
    }
    return read == TShortRow::kPlain ? TNextLineRead::kPlain : TNextLineRead::kNotPlain;
  }
#else
  static_cast<void>(p);
  static_cast<void>(row);
  static_cast<void>(n);
#endif
  return TNextLineRead::kNoBreak;
}
