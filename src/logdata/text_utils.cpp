/*
 * Trims, parses, compares and searches UTF-16 text, with a byte overload for the ASCII comparison.
 * Two notions of case are in use: equality folds a to z alone, while the contains searches map the
 * field's units through the platform's upper-case table. Both searches share one template and
 * differ only in whether the needle still has to be upper-cased.
 */
#include "logdata/text_utils.h"

#include <algorithm>
#include <charconv>

#include "logdata/scan/kmp_search.h"
#include "platform/case_map.h"
#include "platform/native_path.h"

namespace {

constexpr bool IsTrimmed(char16_t c) { return c <= u' '; }

constexpr char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

constexpr int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::u16string_view TrimView(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  // Text of nothing but blanks and control characters gives an empty view; the result points into
  // `text` and must not outlive it.
  return text.substr(begin, end - begin);
}

std::u16string Trim(std::u16string_view text) { return std::u16string(TrimView(text)); }

// Plain digits take the short way out. Otherwise leading spaces, one sign and a hex prefix are
// read in that order, and whatever follows must be digits to the end: a trailing space gives
// `def`.
std::int32_t StrToIntDef(std::u16string_view text, std::int32_t def) {
  const std::int64_t plain = PlainDigitsValue(text.data(), text.size());
  if (plain >= 0) return static_cast<std::int32_t>(plain);
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    i += 1;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return def;  // no digits

  std::uint64_t value = 0;
  if (hex) {
    for (; i < n; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return def;
      value = value * 16 + static_cast<unsigned>(digit);
      if (value > 0xFFFFFFFFull) return def;
    }
    const auto pattern = static_cast<std::uint32_t>(value);
    // The 32-bit pattern is taken as signed: $FFFFFFFF gives -1, and -$10 gives 0 - 16, that is
    // -16.
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
  }

  // The negative range reaches one further: -2147483648 is accepted, while 2147483648 gives `def`.
  // Testing after each digit also keeps `value` from overflowing its 64 bits.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return def;
    value = value * 10 + static_cast<unsigned>(c - u'0');
    if (value > limit) return def;
  }
  const auto magnitude = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

bool SameTextAscii(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(static_cast<unsigned char>(x)) ==
                  AsciiUpper(static_cast<unsigned char>(y));
         });
}

namespace {

// Whether the upper-cased `field` holds `needle`; `foldNeedle` upper-cases the
// needle's units as they are compared.
template <bool foldNeedle>
bool ContainsUpper(std::u16string_view field, std::u16string_view needle) {
  const std::size_t m = needle.size();
  // An empty needle is never found; ruling out a longer one also keeps `n - m` from wrapping.
  if (field.empty() || m == 0 || m > field.size()) return false;
  const char16_t* const upper = platform::UpperTable();
  auto needleAt = [&](std::size_t k) { return foldNeedle ? upper[needle[k]] : needle[k]; };
  const char16_t first = needleAt(0);
  const char16_t* const f = field.data();
  const std::size_t n = field.size();
  const std::size_t last = n - m;
  std::size_t budget = CheckBudget(n);
  for (std::size_t i = 0; i <= last; ++i) {
    if (upper[f[i]] != first) continue;
    std::size_t k = 1;
    while (k < m && upper[f[i + k]] == needleAt(k)) ++k;
    if (k == m) return true;
    // Failed comparisons use up the budget. Once one costs more than is left, KMP takes over from
    // `i`, as all earlier starts are ruled out, so repetitive text is not compared over and over.
    if (k > budget) {
      // KmpFind maps only the field's units, so the needle has to be upper-cased beforehand.
      const std::u16string upperNeedle =
          foldNeedle ? platform::UpperCopy(needle) : std::u16string(needle);
      auto map = [upper](char16_t c) { return upper[c]; };
      return KmpFind(f + i, n - i, upperNeedle.data(), m, map) != n - i;
    }
    budget -= k;
  }
  return false;
}

}  // namespace

bool ContainsText(std::u16string_view field, std::u16string_view text) {
  return ContainsUpper<true>(field, text);
}

bool ContainsUpperText(std::u16string_view field, std::u16string_view upperText) {
  return ContainsUpper<false>(field, upperText);
}

std::u16string IncludeTrailingSeparator(std::u16string_view path) {
  std::u16string result(path);
  // An empty path becomes the separator alone.
  if (result.empty() || result.back() != platform::kPathSeparatorText) {
    result.push_back(platform::kPathSeparatorText);
  }
  return result;
}

std::u16string IntToText(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room and `ec` goes unread.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  return std::u16string(digits, end);
}
