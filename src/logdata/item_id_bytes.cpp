/*
 * Gives the decimal digits of an item ID without its sign, and finds where a hexadecimal prefix
 * may stand in raw bytes.
 */
#include "logdata/item_id_bytes.h"

#include <bit>
#include <charconv>

#include "logdata/byte_masks.h"

namespace {

bool IsPrefixChar(char c) { return c == '$' || c == 'x' || c == 'X'; }
bool MayPrecedePrefix(char c) { return c == '\t' || c == ' ' || c == '+' || c == '-' || c == '0'; }

}  // namespace

std::string MagnitudeDigits(std::int32_t id) {
  // Widened before negation, since -2147483648 has no positive 32-bit counterpart.
  const std::int64_t magnitude = id < 0 ? -static_cast<std::int64_t>(id) : id;
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  return std::string(digits, result.ptr);
}

const char* FindHexPrefix(const char* from, const char* end) {
  if (end - from < 2) return end;
  // A prefix at `from` itself is never reported: starting one byte in keeps hit[-1] and p[-1]
  // inside the range.
  const char* p = from + 1;
  while (static_cast<std::size_t>(end - p) >= bytemask::kBlock) {
    std::uint32_t mask = bytemask::EitherOf(p, 'x', 'X') | bytemask::EqualTo(p, '$');
    while (mask) {
      const char* hit = p + std::countr_zero(mask);
      if (MayPrecedePrefix(hit[-1])) return hit;
      mask &= mask - 1;
    }
    p += bytemask::kBlock;
  }
  for (; p < end; ++p) {
    if (IsPrefixChar(*p) && MayPrecedePrefix(p[-1])) return p;
  }
  return end;
}
