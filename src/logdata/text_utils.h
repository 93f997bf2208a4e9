#pragma once
// Text helpers shared by the engine.

#include <cstdint>
#include <string>
#include <string_view>

// Removes every leading and trailing code unit at or below U+0020.
std::u16string_view TrimView(std::u16string_view text);
std::u16string Trim(std::u16string_view text);

// The 32-bit value of `text`, or `def` unless the whole text is: leading
// spaces (U+0020 only), at most one sign, then decimal digits within the
// 32-bit range, or a hex prefix ("$", "x", "X", "0x", "0X") and hex digits
// up to FFFFFFFF (a two's-complement pattern, negated after "-").
std::int32_t StrToIntDef(std::u16string_view text, std::int32_t def);

// The value of `n` units that are 1 to 10 plain decimal digits (no blank,
// sign or prefix) when it is within the 32-bit range, which is then what
// StrToIntDef gives; -1 for any other text. The common case of the fields,
// read without StrToIntDef's tests.
template <typename Unit>
inline std::int64_t PlainDigitsValue(const Unit* p, std::size_t n) {
  if (n - 1 >= 10) return -1;
  std::uint64_t value = 0;
  bool digits = true;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned digit = static_cast<unsigned>(p[i]) - static_cast<unsigned>('0');
    digits &= digit <= 9;
    value = value * 10 + digit;
  }
  return digits && value <= 2147483647u ? static_cast<std::int64_t>(value) : -1;
}

// The number written by eight digit values (0 to 9), one a byte, the first
// in the lowest byte; digits before the number are zeros. Three multiplies
// instead of a loop.
inline std::uint32_t PackedDigitsValue(std::uint64_t x) {
  x = x * 10 + (x >> 8);
  x = ((x & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
       ((x >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >>
      32;
  return static_cast<std::uint32_t>(x & 0xFFFFFFFF);
}

// Equal lengths and equal code units after mapping a-z to A-Z only.
bool SameTextAscii(std::u16string_view a, std::u16string_view b);
bool SameTextAscii(std::string_view a, std::string_view b);

// Case-insensitive containment: both texts upper-cased one code unit at a
// time, then a plain substring search; false when either is empty.
bool ContainsText(std::u16string_view field, std::u16string_view text);
// The same with `upperText` already upper-cased (once per query).
bool ContainsUpperText(std::u16string_view field, std::u16string_view upperText);

// Appends the path separator unless `path` already ends with it; "" gives the
// separator alone.
std::u16string IncludeTrailingSeparator(std::u16string_view path);

std::u16string IntToText(std::int64_t value);
