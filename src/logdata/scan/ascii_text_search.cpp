#include "logdata/scan/ascii_text_search.h"

#include <algorithm>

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
  std::string upper;
  for (const char16_t unit : upperText) {
    if (unit < 0x20 || unit > 0x7E || (unit >= u'a' && unit <= u'z')) return std::nullopt;
    upper.push_back(static_cast<char>(unit));
  }
  return TAsciiTextSearch(std::move(upper));
}

TAsciiTextSearch::TAsciiTextSearch(std::string upper)
    : upper_(std::move(upper)),
      first_(upper_[0]),
      firstOther_(IsCapital(upper_[0]) ? static_cast<char>(upper_[0] | 0x20) : upper_[0]) {}

bool TAsciiTextSearch::MatchesAt(const char* p) const {
  for (std::size_t k = 1; k < upper_.size(); ++k) {
    const char want = upper_[k];
    const char c = p[k];
    if (c != want && !(IsCapital(want) && c == (want | 0x20))) return false;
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
    for (const char* q = p; q > begin && IsLeadByte(q[-1]); --q) ++leads;
    if (leads % 2 == 0) return true;
  }
  return false;
}
