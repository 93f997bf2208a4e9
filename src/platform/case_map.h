#pragma once
// Upper-casing one UTF-16 code unit to one code unit (ICU u_toupper on the unit
// alone; surrogates and units whose upper case needs another plane unchanged).

#include <string>
#include <string_view>

namespace platform {

namespace detail {
const char16_t* UpperTable();  // 65536 entries, filled once
}

inline char16_t UpperUnit(char16_t c) { return detail::UpperTable()[c]; }

// Upper-cases every code unit of `text` in place; the length never changes.
void UpperInPlace(std::u16string& text);
std::u16string UpperCopy(std::u16string_view text);

}  // namespace platform
