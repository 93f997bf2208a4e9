/*
 * Looks for an upper-cased text in a field's raw bytes without decoding the field. ForText turns
 * the text into its bytes plus a parallel string of case bits, or refuses it, and the constructor
 * takes both possible first bytes from those strings. FieldHolds then tries each start in turn:
 * first byte, the rest through MatchesAt, no NUL before it, and last whether a character starts
 * there.
 */
#include "logdata/scan/ascii_text_search.h"

#include <algorithm>

#include "logdata/scan/needle_bytes.h"

namespace {

constexpr bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

constexpr bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

// Whether `c` cannot be a lead byte's trail, so that it always starts a character.
constexpr bool NeverTrails(char c) { return static_cast<unsigned char>(c) < 0x40 || c == 0x7F; }

}  // namespace

std::optional<TAsciiTextSearch> TAsciiTextSearch::ForText(std::u16string_view upperText) {
  if (upperText.empty()) return std::nullopt;
  std::string bytes;
  std::string fold;
  for (const char16_t unit : upperText) {
    if (unit >= 0x20 && unit <= 0x7E) {
      if (unit >= u'a' && unit <= u'z') return std::nullopt;
      bytes.push_back(static_cast<char>(unit));
      // OR-ing 0x20 turns 'A' (0x41) into 'a' (0x61). Other bytes get 0, since '[' (0x5B) would
      // otherwise match '{' (0x7B) too.
      fold.push_back(IsCapital(static_cast<char>(unit)) ? '\x20' : '\0');
      continue;
    }
    // Any other unit: one byte form for every unit that upper-cases to it.
    if (!HasExactBytes(unit)) return std::nullopt;
    const std::string form = NeedleBytes(std::u16string_view(&unit, 1));
    bytes += form;
    // Zeros keep fold_ as long as upper_, and a trail byte that happens to equal a capital's code
    // is compared exactly.
    fold.append(form.size(), '\0');
  }
  return TAsciiTextSearch(std::move(bytes), std::move(fold));
}

// first_ and firstOther_ read the members, not the moved-from parameters, so upper_ and fold_ must
// stay declared before them.
TAsciiTextSearch::TAsciiTextSearch(std::string bytes, std::string fold)
    : upper_(std::move(bytes)),
      fold_(std::move(fold)),
      first_(upper_[0]),
      firstOther_(static_cast<char>(upper_[0] | fold_[0])) {}

bool TAsciiTextSearch::MatchesAt(const char* p) const {
  // Byte 0 is skipped because FieldHolds has already compared it.
  for (std::size_t k = 1; k < upper_.size(); ++k) {
    const char want = upper_[k];
    const char c = p[k];
    if (c != want && c != static_cast<char>(want | fold_[k])) return false;
  }
  return true;
}

bool TAsciiTextSearch::FieldHolds(std::string_view field, std::size_t from) const {
  const std::size_t m = upper_.size();
  if (field.size() < m) return false;
  const char* const begin = field.data();
  const char* const last = begin + (field.size() - m);
  const bool alwaysStarts = NeverTrails(first_);
  for (const char* p = begin + std::min(from, field.size()); p <= last; ++p) {
    if (*p != first_ && *p != firstOther_) continue;
    if (!MatchesAt(p)) continue;
    // The record text ends before the field's first NUL.
    if (std::find(begin, p, '\0') != p) return false;
    if (alwaysStarts) return true;
    std::size_t leads = 0;
    // After 0xB0 0xA1 the run is 2, so `p` starts a character; after a lone 0x81 it is 1, so `p`
    // is a trail byte and the search goes on.
    for (const char* q = p; q > begin && IsLeadByte(q[-1]); --q) ++leads;
    if (leads % 2 == 0) return true;
  }
  return false;
}
