#include "logdata/scan/folded_byte_search.h"

#include <bit>
#include <cstddef>

#include "logdata/scan/byte_masks.h"

namespace {

// Setting bit 0x20 maps exactly A-Z onto a-z among the bytes that can equal a
// small letter, so `(byte | mask) == small` matches both cases.
inline bool Matches(char byte, char mask, char wanted) {
  return static_cast<char>(byte | mask) == wanted;
}

}  // namespace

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

  const char* p = from;
  if (length >= 2) {
    // Blocks of starts whose first two bytes match; the second byte's block
    // ends one byte further, so it must lie within the data.
    for (; p + bytemask::kBlock + 1 <= end; p += bytemask::kBlock) {
      std::uint32_t starts = bytemask::EqualAfterOr(p, masks[0], bytes[0]) &
                             bytemask::EqualAfterOr(p + 1, masks[1], bytes[1]);
      while (starts != 0) {
        const char* start = p + std::countr_zero(starts);
        if (start > last) return end;
        if (holdsAt(start)) return start;
        starts &= starts - 1;
      }
    }
  }
  for (; p <= last; ++p) {
    if (Matches(*p, masks[0], bytes[0]) && holdsAt(p)) return p;
  }
  return end;
}
