#include "logdata/scan/folded_byte_search.h"

#include <bit>
#include <cstddef>
#include <utility>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/kmp_search.h"

namespace {

// Setting bit 0x20 maps exactly A-Z onto a-z among the bytes that can equal a
// small letter, so `(byte | mask) == small` matches both cases.
inline bool Matches(char byte, char mask, char wanted) {
  return static_cast<char>(byte | mask) == wanted;
}

}  // namespace

TFoldedByteSearcher::TFoldedByteSearcher(TFoldedNeedle needle) : needle_(std::move(needle)) {
  if (needle_.bytes.size() > kMaxBytes) {
    needle_.bytes.resize(kMaxBytes);
    needle_.foldMask.resize(kMaxBytes);
  }
  for (std::size_t k = 0; k < needle_.bytes.size(); ++k) {
    for (int b = 0; b < 256; ++b) {
      if (Matches(static_cast<char>(b), needle_.foldMask[k], needle_.bytes[k])) {
        accepts_[static_cast<std::size_t>(b)] |= std::uint64_t{1} << k;
      }
    }
  }
}

// Shift-And: bit k of `state` is set when the bytes up to the current one end
// a match of the needle's first k + 1 bytes. Linear in the bytes searched.
const char* TFoldedByteSearcher::FindByBits(const char* from, const char* end) const {
  const std::uint64_t found = std::uint64_t{1} << (needle_.bytes.size() - 1);
  std::uint64_t state = 0;
  for (const char* p = from; p < end; ++p) {
    state = (state << 1 | 1) & accepts_[static_cast<unsigned char>(*p)];
    if (state & found) return p + 1 - needle_.bytes.size();
  }
  return end;
}

const char* TFoldedByteSearcher::Find(const char* from, const char* end) const {
  const std::size_t length = needle_.bytes.size();
  if (length == 0) return from;
  if (end - from < static_cast<std::ptrdiff_t>(length)) return end;
  const char* const bytes = needle_.bytes.data();
  const char* const masks = needle_.foldMask.data();
  const char* const last = end - length;  // the last start that fits
  auto holdsAt = [&](const char* p) {
    std::size_t k = 1;
    while (k < length && Matches(p[k], masks[k], bytes[k])) ++k;
    return k == length;
  };

  // Checks of candidates may cost up to `length` each; past the budget the
  // bit search takes over.
  std::size_t budget = CheckBudget(static_cast<std::size_t>(end - from));
  const char* p = from;
  if (length == 1) {
    for (; p + bytemask::kBlock <= end; p += bytemask::kBlock) {
      const std::uint32_t hits = bytemask::EqualAfterOr(p, masks[0], bytes[0]);
      if (hits != 0) return p + std::countr_zero(hits);
    }
  } else {
    // Blocks of starts whose first two bytes match; the second byte's block
    // ends one byte further, so it must lie within the data.
    for (; p + bytemask::kBlock + 1 <= end; p += bytemask::kBlock) {
      std::uint32_t starts = bytemask::EqualAfterOr(p, masks[0], bytes[0]) &
                             bytemask::EqualAfterOr(p + 1, masks[1], bytes[1]);
      while (starts != 0) {
        const char* start = p + std::countr_zero(starts);
        if (start > last) return end;
        if (budget < length) return FindByBits(start, end);
        budget -= length;
        if (holdsAt(start)) return start;
        starts &= starts - 1;
      }
    }
  }
  for (; p <= last; ++p) {
    if (!Matches(*p, masks[0], bytes[0])) continue;
    if (budget < length) return FindByBits(p, end);
    budget -= length;
    if (holdsAt(p)) return p;
  }
  return end;
}
