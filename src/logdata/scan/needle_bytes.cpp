#include "logdata/scan/needle_bytes.h"

#include <array>
#include <cstdint>
#include <memory>

#include "platform/case_map.h"
#include "platform/code_page.h"

namespace {

constexpr std::size_t kUnits = 0x10000;

struct TExactBytesTable {
  std::array<bool, kUnits> exact{};
  std::array<bool, kUnits> foldable{};
  std::array<std::uint8_t, kUnits> length{};  // of the byte form, 1 or 2
  std::array<std::uint8_t, kUnits> first{};
  std::array<std::uint8_t, kUnits> second{};
  // For an exact unit: the one unit with a byte form that upper-cases to it.
  std::array<char16_t, kUnits> source{};
};

std::unique_ptr<TExactBytesTable> BuildTable() {
  auto table = std::make_unique<TExactBytesTable>();
  // The byte forms (sequences that decode to the unit alone), counted up to 2.
  std::array<std::uint8_t, kUnits> byteSources{};
  const char16_t* upper = platform::UpperTable();

  std::u16string decoded;
  auto count = [&](const char* bytes, std::size_t size) {
    decoded.clear();
    platform::AppendFromAnsi(std::string_view(bytes, size), decoded);
    if (decoded.size() != 1) return;
    const char16_t unit = decoded[0];
    std::uint8_t& n = byteSources[unit];
    if (n < 2) ++n;
    table->length[unit] = static_cast<std::uint8_t>(size);
    table->first[unit] = static_cast<std::uint8_t>(bytes[0]);
    table->second[unit] = size == 2 ? static_cast<std::uint8_t>(bytes[1]) : 0;
  };
  for (int b = 0; b < 256; ++b) {
    const char single = static_cast<char>(b);
    count(&single, 1);
    for (int t = 0; t < 256; ++t) {
      const char pair[2] = {single, static_cast<char>(t)};
      count(pair, 2);
    }
  }

  // Byte forms of the units that upper-case to each unit, counted up to 2.
  // Units without a byte form never occur in decoded text and do not count.
  std::array<std::uint8_t, kUnits> upperForms{};
  for (std::size_t u = 0; u < kUnits; ++u) {
    if (byteSources[u] == 0) continue;
    std::uint8_t& n = upperForms[upper[u]];
    n = static_cast<std::uint8_t>(n + byteSources[u] > 2 ? 2 : n + byteSources[u]);
    table->source[upper[u]] = static_cast<char16_t>(u);
  }
  for (std::size_t c = 0; c < kUnits; ++c) {
    const auto unit = static_cast<char16_t>(c);
    const char16_t from = table->source[c];
    // No byte of the form below 0x20: an occurrence never spans a line break.
    const bool plainBytes =
        table->first[from] >= 0x20 && (table->length[from] == 1 || table->second[from] >= 0x20);
    table->exact[c] =
        unit >= 0x20 && unit != 0xFFFD && upper[c] == unit && upperForms[c] == 1 && plainBytes;
  }
  // An ASCII capital whose only sources with a byte form are itself and its
  // small letter, each decoded from its own single byte alone.
  std::array<bool, kUnits> otherSource{};  // another unit with a byte form upper-cases to c
  for (std::size_t u = 0; u < kUnits; ++u) {
    const char16_t c = upper[u];
    if (c >= u'A' && c <= u'Z' && u != c && u != c + 0x20u && byteSources[u] != 0) {
      otherSource[c] = true;
    }
  }
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    const char16_t small = c + 0x20;
    table->foldable[c] = upper[c] == c && upper[small] == c && !otherSource[c] &&
                         byteSources[c] == 1 && byteSources[small] == 1 && table->length[c] == 1 &&
                         table->first[c] == c && table->length[small] == 1 &&
                         table->first[small] == small;
  }
  return table;
}

const TExactBytesTable& Table() {
  static const std::unique_ptr<TExactBytesTable> table = BuildTable();
  return *table;
}

}  // namespace

bool HasExactBytes(char16_t unit) { return Table().exact[unit]; }

namespace {

// The longest run of units of `text` that `qualifies`; the first when several are longest.
template <typename Qualifies>
std::u16string_view LongestRun(std::u16string_view text, Qualifies qualifies) {
  std::size_t bestStart = 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (!qualifies(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && qualifies(text[j])) ++j;
    if (j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    i = j;
  }
  return text.substr(bestStart, bestLength);
}

// The byte form of the one source of an exact unit.
void AppendExactBytes(const TExactBytesTable& table, char16_t unit, std::string& bytes) {
  const char16_t from = table.source[unit];
  bytes += static_cast<char>(table.first[from]);
  if (table.length[from] == 2) bytes += static_cast<char>(table.second[from]);
}

}  // namespace

bool HasFoldableBytes(char16_t unit) { return Table().foldable[unit]; }

std::string NeedleBytes(std::u16string_view upperText) {
  const TExactBytesTable& table = Table();
  std::string bytes;
  for (const char16_t unit : LongestRun(upperText, [&](char16_t c) { return table.exact[c]; })) {
    AppendExactBytes(table, unit, bytes);
  }
  return bytes;
}

TFoldedNeedle FoldedNeedleBytes(std::u16string_view upperText) {
  const TExactBytesTable& table = Table();
  TFoldedNeedle needle;
  const std::u16string_view run =
      LongestRun(upperText, [&](char16_t c) { return table.exact[c] || table.foldable[c]; });
  for (const char16_t unit : run) {
    if (table.foldable[unit]) {
      needle.bytes += static_cast<char>(unit + 0x20);
      needle.foldMask += '\x20';
    } else {
      const std::size_t before = needle.bytes.size();
      AppendExactBytes(table, unit, needle.bytes);
      needle.foldMask.append(needle.bytes.size() - before, '\0');
    }
  }
  return needle;
}
