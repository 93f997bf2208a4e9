/*
 * Fills a full table of single-unit upper cases from generated pairs and maps text through it, one
 * lookup a unit.
 */
#include "platform/case_map.h"

#include "platform/generated/upper_case_table.h"

namespace platform {
namespace detail {

TUpperTable BuildUpperTable() {
  TUpperTable t{};
  // Identity first, so that a unit in no pair maps to itself.
  for (std::size_t c = 0; c < t.size(); ++c) t[c] = static_cast<char16_t>(c);
  for (std::size_t i = 0; i < kUpperCasePairs.size(); i += 2)
    t[kUpperCasePairs[i]] = static_cast<char16_t>(kUpperCasePairs[i + 1]);
  return t;
}

}  // namespace detail

void UpperInPlace(std::u16string& text) {
  const char16_t* table = UpperTable();
  for (char16_t& c : text) c = table[c];
}

std::u16string UpperCopy(std::u16string_view text) {
  std::u16string copy(text);
  UpperInPlace(copy);
  return copy;
}

}  // namespace platform
