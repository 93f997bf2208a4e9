// The containment searches against a naive search that tries every start:
// the byte searchers (exact, ASCII letters of either case, an item ID's
// digits or hex prefix, the block scans), KMP, and the case-insensitive
// containment of texts. The text lies in a buffer of its own size.
//
// Input: a flag byte (vector paths, fold mask), the needle's length, the
// needle, then the text.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "logdata/scan/byte_scan.h"
#include "logdata/scan/byte_search.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/scan/item_id_bytes.h"
#include "logdata/scan/kmp_search.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"
#include "platform/cpu_features.h"

namespace {

// Each searcher's answer is compared with the first hit of a plain loop over the starts, and a
// difference aborts the process through Check. All answers are put on one scale, an index into the
// text with the text's size for a miss: NaiveFind returns that, and a searcher's end pointer
// becomes it. NaiveFind tries only starts inside the text with room for needleSize units, so an
// empty text is a miss even for an empty needle. The same needle serves in turn as exact bytes, a
// partly folded pattern, an item ID and UTF-16 text.
template <typename Matches>
std::size_t NaiveFind(std::size_t textSize, std::size_t needleSize, Matches matches) {
  for (std::size_t i = 0; i < textSize && i + needleSize <= textSize; ++i) {
    if (matches(i)) return i;
  }
  return textSize;
}

// Maps unit by unit, so the length stays the same and an index into the result is also one into
// the given text.
std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = platform::UpperUnit(c);
  return upper;
}

// The empty check comes first because find gives 0 for an empty needle, while here an empty text
// counts as not contained.
bool NaiveContains(std::u16string_view field, std::u16string_view text) {
  if (field.empty() || text.empty()) return false;
  return Upper(field).find(Upper(text)) != std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::TInput input(bytes, size);
  const std::uint8_t flags = input.Byte();
  platform::AllowVectorPaths(flags & 1);
  // Gives 0 to 79. Once the input is used up, Byte returns 0, so the needle is filled with zero
  // bytes and the text is empty.
  const std::size_t needleSize = input.Byte() % 80;
  std::string needle;
  for (std::size_t i = 0; i < needleSize; ++i) needle.push_back(static_cast<char>(input.Byte()));
  const std::string_view rest = input.Rest();
  const std::unique_ptr<char[]> owned(new char[rest.size()]);
  std::copy(rest.begin(), rest.end(), owned.get());
  const char* const from = owned.get();
  const char* const end = from + rest.size();
  const std::string_view text(from, rest.size());
  auto offset = [&](const char* p) { return static_cast<std::size_t>(p - from); };
  auto exactAt = [&](std::size_t i) { return text.compare(i, needle.size(), needle) == 0; };

  const std::size_t exact = NaiveFind(text.size(), needle.size(), exactAt);
  fuzz::Check(offset(TByteSearcher(needle).Find(from, end)) == exact, "TByteSearcher");
  if (needle.size() >= 2) {
    fuzz::Check(offset(bytescan::FindBytes(from, end, needle)) == exact, "FindBytes");
    // a is one bit off the needle's first byte, such as 'c' for 'b', so near misses of the needle
    // are hits here.
    const char a = needle[0] ^ 1, b = static_cast<char>(flags), c = '\t';
    // The size 0 lets the last bytes be tried too, where a, b or c may stand though the needle no
    // longer fits; compare then sees a shorter piece and reports it as unequal.
    const std::size_t anyOf = NaiveFind(text.size(), 0, [&](std::size_t i) {
      return text[i] == a || text[i] == b || text[i] == c || exactAt(i);
    });
    fuzz::Check(offset(bytescan::FindBytesOrAnyOf(from, end, needle, a, b, c)) == anyOf,
                "FindBytesOrAnyOf");
  }
  if (!needle.empty()) {
    fuzz::Check(KmpFind(text.data(), text.size(), needle.data(), needle.size(),
                        [](char x) { return x; }) == exact,
                "KmpFind");
  }

  // Small letters of the needle match either case where the mask says so.
  TFoldedNeedle folded{needle, std::string(needle.size(), '\0')};
  for (std::size_t k = 0; k < needle.size(); ++k) {
    // With flags 0, positions 0, 3, 6 and so on stay exact: in "item" the t and e fold, the i and
    // m do not.
    if (needle[k] >= 'a' && needle[k] <= 'z' && ((flags >> 1) + k) % 3 != 0)
      folded.foldMask[k] = 0x20;
  }
  // A longer needle is searched by its first kMaxBytes bytes, so the plain search must compare no
  // more than those.
  const std::size_t searched = std::min(needle.size(), TFoldedByteSearcher::kMaxBytes);
  const std::size_t foldedAt = NaiveFind(text.size(), searched, [&](std::size_t i) {
    for (std::size_t k = 0; k < searched; ++k) {
      // Setting 0x20 turns 'A' (0x41) into 'a' (0x61). Folded needle bytes are small letters, so
      // only the two cases of that letter match.
      const char got = folded.foldMask[k] ? static_cast<char>(text[i + k] | 0x20) : text[i + k];
      if (got != needle[k]) return false;
    }
    return true;
  });
  fuzz::Check(offset(TFoldedByteSearcher(folded).Find(from, end)) == foldedAt,
              "TFoldedByteSearcher");

  // An item ID from the needle's first four bytes.
  std::uint32_t idBits = 0;
  // The first byte ends up highest: the bytes 01 2C give 300, and four bytes with the top bit set
  // give a negative ID.
  for (std::size_t k = 0; k < std::min<std::size_t>(4, needle.size()); ++k) {
    idBits = idBits << 8 | static_cast<std::uint8_t>(needle[k]);
  }
  const auto id = static_cast<std::int32_t>(idBits);
  const std::string digits = MagnitudeDigits(id);
  if (id != 0 && digits.size() >= 2) {
    // Size 0 again, as a prefix character may be the last byte. In "0x1F" the hit is the x at
    // index 1, whatever follows it, unless the digits occur earlier.
    const std::size_t idAt = NaiveFind(text.size(), 0, [&](std::size_t i) {
      if (text.compare(i, digits.size(), digits) == 0) return true;
      const char c = text[i];
      const bool prefix = c == '$' || c == 'x' || c == 'X';
      if (!prefix || i == 0) return false;
      const char before = text[i - 1];
      return before == '\t' || before == ' ' || before == '+' || before == '-' || before == '0';
    });
    fuzz::Check(offset(TItemIdSearcher(id).Find(from, end)) == idAt, "TItemIdSearcher");
  }

  // Texts: the needle and the text as UTF-16LE units.
  const std::u16string field = fuzz::TextOf(2, text);
  const std::u16string wanted = fuzz::TextOf(2, needle);
  const bool contains = NaiveContains(field, wanted);
  fuzz::Check(ContainsText(field, wanted) == contains, "ContainsText");
  fuzz::Check(ContainsUpperText(field, Upper(wanted)) == contains, "ContainsUpperText");
  if (!wanted.empty()) {
    const std::u16string upperField = Upper(field);
    const std::u16string upperWanted = Upper(wanted);
    const std::size_t at = upperField.find(upperWanted);
    // The needle goes in as capitals and the field as it is, to be mapped by the function. A miss
    // is npos in one search and the field's size in the other.
    fuzz::Check(KmpFind(field.data(), field.size(), upperWanted.data(), upperWanted.size(),
                        [](char16_t x) { return platform::UpperUnit(x); }) ==
                    (at == std::u16string::npos ? field.size() : at),
                "KmpFind over texts");
  }
  return 0;
}
