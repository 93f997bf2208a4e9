// The containment searches against a naive search, on random and periodic
// texts whose near-matches make a naive search quadratic: the fast searches
// must hand over to the linear one there and still find the first match.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "logdata/scan/byte_search.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/scan/kmp_search.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"
#include "vector_paths.h"

namespace {

// A text over `alphabet`: random, or a repeated random period with a few
// changed units, so that many starts match a long prefix of a needle.
template <typename String>
String MakeText(std::mt19937& rng, const String& alphabet, std::size_t size) {
  String text;
  // One text in three is plain random. A unit repeated in the alphabet is drawn more often: "aab"
  // gives 'a' two times in three. The alphabet must not be empty, as its size is a divisor here.
  if (rng() % 3 == 0) {
    for (std::size_t i = 0; i < size; ++i) text += alphabet[rng() % alphabet.size()];
    return text;
  }
  String period;
  const std::size_t length = 1 + rng() % 4;
  for (std::size_t i = 0; i < length; ++i) period += alphabet[rng() % alphabet.size()];
  while (text.size() < size) text += period;
  // Whole periods may overshoot: for size 10 and a period of 4 the text grows to 12 and is cut
  // back to 10.
  text.resize(size);
  // Up to two units are redrawn, each possibly to the same value. The size check keeps an empty
  // text from a remainder by zero.
  for (int changes = static_cast<int>(rng() % 3); changes > 0 && size > 0; --changes) {
    text[rng() % size] = alphabet[rng() % alphabet.size()];
  }
  return text;
}

// A needle cut from the text, often with one unit changed, or random.
template <typename String>
String MakeNeedle(std::mt19937& rng, const String& text, const String& alphabet,
                  std::size_t maxLength) {
  // At least 1, so a needle is never empty.
  const std::size_t length = 1 + rng() % maxLength;
  String needle;
  // A text shorter than the needle cannot be cut from, so the needle is then random, as it is in a
  // quarter of the other cases.
  if (text.size() >= length && rng() % 4 != 0) {
    // The + 1 lets the cut reach the text's last units, and keeps the divisor at 1 when needle and
    // text are equally long.
    needle = text.substr(rng() % (text.size() - length + 1), length);
    if (rng() % 2 == 0) needle[rng() % length] = alphabet[rng() % alphabet.size()];
  } else {
    for (std::size_t i = 0; i < length; ++i) needle += alphabet[rng() % alphabet.size()];
  }
  return needle;
}

// Sizes large enough that the near-matches overrun the check budget.
std::size_t TextSize(std::mt19937& rng) { return rng() % 2 ? rng() % 64 : 600 + rng() % 1500; }

using LinearSearchTest = TVectorPathsTest;

INSTANTIATE_TEST_SUITE_P(VectorPaths, LinearSearchTest, ::testing::Bool());

TEST(KmpFind, FirstMatchAsTheNaiveSearch) {
  // A fixed seed gives the same sequence on each run, so the round of a failure can be repeated.
  std::mt19937 rng(21);
  const std::string alphabet = "aab";
  for (int round = 0; round < 3000; ++round) {
    const std::string text = MakeText(rng, alphabet, rng() % 200);
    const std::string needle = MakeNeedle(rng, text, alphabet, 12);
    const std::size_t at = text.find(needle);
    // KmpFind reports no match as the text's size, not as npos.
    const std::size_t want = at == std::string::npos ? text.size() : at;
    ASSERT_EQ(
        KmpFind(text.data(), text.size(), needle.data(), needle.size(), [](char c) { return c; }),
        want)
        << text << " / " << needle;
  }
}

TEST_P(LinearSearchTest, ByteSearcherFindsTheFirstOccurrence) {
  std::mt19937 rng(22);
  const std::string alphabet = "aaab\xB0\xA1";
  for (int round = 0; round < 1500; ++round) {
    const std::string text = MakeText(rng, alphabet, TextSize(rng));
    const std::string needle = MakeNeedle(rng, text, alphabet, round % 2 ? 8 : 400);
    // May equal the text's size: the searcher then gets an empty range and must return its end.
    const std::size_t from = rng() % (text.size() + 1);
    const std::size_t at = text.find(needle, from);
    const char* end = text.data() + text.size();
    const char* want = at == std::string::npos ? end : text.data() + at;
    ASSERT_EQ(TByteSearcher(needle).Find(text.data() + from, end), want)
        << "round " << round << " needle " << needle.size() << " from " << from;
  }
}

TEST_P(LinearSearchTest, FoldedSearcherFindsTheFirstOccurrenceOfItsFirst64Bytes) {
  std::mt19937 rng(23);
  const std::string alphabet = "aaAb\xB0";
  for (int round = 0; round < 1500; ++round) {
    const std::string text = MakeText(rng, alphabet, TextSize(rng));
    const std::string raw = MakeNeedle(rng, text, alphabet, round % 2 ? 8 : 200);
    // Small letters fold; every other byte must match exactly.
    TFoldedNeedle needle;
    for (const char c : raw) {
      const bool letter = c == 'a' || c == 'A' || c == 'b';
      needle.bytes += letter ? static_cast<char>(c | 0x20) : c;
      needle.foldMask += letter ? '\x20' : '\0';
    }
    // A longer needle is compared by its first kMaxBytes only, so a hit says nothing about the
    // bytes after them.
    const std::size_t length = std::min(needle.bytes.size(), TFoldedByteSearcher::kMaxBytes);
    const char* end = text.data() + text.size();
    const char* want = end;
    // Adding to i, rather than subtracting from the size, avoids unsigned wrap-around when the
    // text is shorter than the needle.
    for (std::size_t i = 0; i + length <= text.size() && want == end; ++i) {
      std::size_t k = 0;
      // The mask is applied to the text's byte only, the needle being folded already: 'A' is 0x41,
      // and 0x41 | 0x20 is 0x61, 'a'. With a zero mask the byte must be equal as it stands.
      while (k < length && static_cast<char>(text[i + k] | needle.foldMask[k]) == needle.bytes[k]) {
        ++k;
      }
      if (k == length) want = text.data() + i;
    }
    ASSERT_EQ(TFoldedByteSearcher(needle).Find(text.data(), end), want)
        << "round " << round << " needle " << needle.bytes.size();
  }
}

TEST(ContainsText, AgreesWithTheNaiveSearchOfTheUpperCasedTexts) {
  std::mt19937 rng(24);
  // 'a' and 'A' become one unit once upper-cased, so texts that differ in case still give long
  // near-matches.
  const std::u16string alphabet = u"aaAB屠ß";
  for (int round = 0; round < 1500; ++round) {
    const std::u16string field = MakeText(rng, alphabet, TextSize(rng));
    const std::u16string text = MakeNeedle(rng, field, alphabet, round % 2 ? 6 : 400);
    const std::u16string upperField = platform::UpperCopy(field);
    const std::u16string upperText = platform::UpperCopy(text);
    const bool want = upperField.find(upperText) != std::u16string::npos;
    ASSERT_EQ(ContainsText(field, text), want) << "round " << round;
    // Only the needle is upper-cased beforehand here; the field is passed in its original case and
    // must give the same answer.
    ASSERT_EQ(ContainsUpperText(field, upperText), want) << "round " << round;
  }
}

}  // namespace
