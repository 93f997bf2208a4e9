#pragma once
// Knuth-Morris-Pratt search: linear in the text and the pattern whatever they
// hold. The fast searches fall back on it when their candidate checks have
// cost more than a few times the text they passed over.

#include <cstddef>
#include <cstdint>
#include <vector>

// The first i with map(text[i + k]) == pattern[k] for every k < m; n when
// there is none (m must be at least 1).
template <typename TextUnit, typename PatternUnit, typename Map>
std::size_t KmpFind(const TextUnit* text, std::size_t n, const PatternUnit* pattern, std::size_t m,
                    Map map) {
  if (m > n) return n;
  // border[k]: length of the longest proper border of pattern[0, k].
  std::vector<std::size_t> border(m, 0);
  for (std::size_t k = 1, b = 0; k < m; ++k) {
    while (b > 0 && pattern[k] != pattern[b]) b = border[b - 1];
    if (pattern[k] == pattern[b]) ++b;
    border[k] = b;
  }
  for (std::size_t i = 0, matched = 0; i < n; ++i) {
    const auto unit = map(text[i]);
    while (matched > 0 && unit != pattern[matched]) matched = border[matched - 1];
    if (unit == pattern[matched]) ++matched;
    if (matched == m) return i + 1 - m;
  }
  return n;
}

// Work allowed to a quadratic-prone search over `n` units before it gives up
// and KmpFind takes over.
constexpr std::size_t CheckBudget(std::size_t n) { return 4 * n + 256; }
