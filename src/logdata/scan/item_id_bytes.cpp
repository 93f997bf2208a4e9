/*
 * Finds where raw bytes could spell an item ID, in decimal or behind a hexadecimal prefix; a hit
 * is only a candidate.
 */
#include "logdata/scan/item_id_bytes.h"

#include <charconv>

#include "logdata/scan/byte_scan.h"

namespace {

bool IsPrefixChar(char c) { return c == '$' || c == 'x' || c == 'X'; }
bool MayPrecedePrefix(char c) { return c == '\t' || c == ' ' || c == '+' || c == '-' || c == '0'; }

}  // namespace

std::string MagnitudeDigits(std::int32_t id) {
  // Widened before negating, since -2147483648 has no 32-bit magnitude.
  const std::int64_t magnitude = id < 0 ? -static_cast<std::int64_t>(id) : id;
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  return std::string(digits, result.ptr);
}

const char* TItemIdSearcher::Find(const char* from, const char* end) const {
  for (const char* p = from;; ++p) {
    p = bytescan::FindBytesOrAnyOf(p, end, digits_, '$', 'x', 'X');
    if (p == end || !IsPrefixChar(*p)) return p;
    // Without p > from, p[-1] could lie before the range.
    if (p > from && MayPrecedePrefix(p[-1])) return p;
  }
}

const char* TOneDigitIdSearcher::Find(const char* from, const char* end) const {
  // Negative IDs all pass '-', so -5 and -7 get the same hits.
  return bytescan::FindOneDigitIdMark(from, end, id_ < 0 ? '-' : static_cast<char>('0' + id_));
}
