#pragma once
// Upper-casing one UTF-16 code unit to one code unit (ICU u_toupper on the unit
// alone; surrogates and units whose upper case needs another plane unchanged).

#include <array>
#include <string>
#include <string_view>

namespace platform {

namespace detail {
using TUpperTable = std::array<char16_t, 0x10000>;
TUpperTable BuildUpperTable();
}  // namespace detail

// The upper case of every code unit, indexed by the unit: 65536 entries, filled
// on first use; inline so that hot loops reach it without a call.
inline const char16_t* UpperTable() {
  static const detail::TUpperTable table = detail::BuildUpperTable();
  return table.data();
}

inline char16_t UpperUnit(char16_t c) { return UpperTable()[c]; }

// Upper-cases every code unit of `text` in place; the length never changes.
void UpperInPlace(std::u16string& text);
std::u16string UpperCopy(std::u16string_view text);

}  // namespace platform
