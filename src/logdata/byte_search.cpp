/*
 * Finds the first occurrence of the needle, or returns `end`; an empty needle matches at `from`.
 * Blocks are filtered by a few needle bytes, and the tail too short for a block goes to an
 * ordinary search.
 */
#include "logdata/byte_search.h"

#include <bit>
#include <cstring>

#include "logdata/byte_masks.h"

const char* TByteSearcher::Find(const char* from, const char* end) const {
  const std::size_t length = needle_.size();
  if (length == 0) return from;
  if (static_cast<std::size_t>(end - from) < length) return end;
  const char* const n = needle_.data();
  if (length == 1) {
    const void* hit = std::memchr(from, n[0], static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  }
  // Blocks of candidate starts whose first, middle and last bytes match; only
  // those are compared in full.
  const char* p = from;
  const std::size_t middle = length / 2;
  // The load for the last byte starts length - 1 bytes after p and reads a whole block, so this
  // many bytes must remain.
  const std::size_t span = length - 1 + bytemask::kBlock;
  while (static_cast<std::size_t>(end - p) >= span) {
    std::uint32_t mask = bytemask::EqualTo(p, n[0]) & bytemask::EqualTo(p + length - 1, n[length - 1]);
    if (mask == 0) {
      p += bytemask::kBlock;
      continue;
    }
    mask &= bytemask::EqualTo(p + middle, n[middle]);
    // Lowest bit first, so the earliest candidate wins.
    while (mask) {
      const char* candidate = p + std::countr_zero(mask);
      if (std::memcmp(candidate + 1, n + 1, length - 2) == 0) return candidate;
      mask &= mask - 1;
    }
    p += bytemask::kBlock;
  }
  const std::string_view rest(p, static_cast<std::size_t>(end - p));
  const std::size_t at = rest.find(needle_);
  return at == std::string_view::npos ? end : p + at;
}
