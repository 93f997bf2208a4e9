/*
 * Checks the conversions between path bytes, UTF-16 text and UTF-8, and then the operations on
 * NativePath itself: joining, splitting, separators and comparison. PathToText and TextToPath must
 * undo each other even for bytes that are no valid UTF-8, which travel through the text as lone
 * surrogates. ToUtf8 is for display and gives replacement characters for these instead. Expected
 * values that depend on the platform's kind of names are chosen by kNamesAreUtf16.
 */
#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/special_files.h"

namespace {

// Windows names are UTF-16: an unpaired surrogate is a name's unit, kept in
// the path in its three-byte form. Linux names are bytes.
#ifdef _WIN32
constexpr bool kNamesAreUtf16 = true;
#else
constexpr bool kNamesAreUtf16 = false;
#endif

using platform::FromUtf8;
using platform::NativePath;
using platform::PathToText;
using platform::TextToPath;
using platform::ToUtf8;

TEST(NativePath, RoundTripsValidText) {
  const std::u16string texts[] = {u"", u"/tmp/日记/2024-01-05", u"a\U0001F600b", u"é"};
  for (const auto& text : texts) {
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(PathToText(TextToPath(text)), text);
  }
  EXPECT_EQ(ToUtf8(u"比"), "\xE6\xAF\x94");
  EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(NativePath, BadBytesBecomeLoneSurrogatesAndComeBack) {
  // A byte that is not part of valid UTF-8 maps to U+DC00 plus its value, so 0xFF becomes U+DCFF
  // and 0xB1 becomes U+DCB1. Such bytes are at least 0x80, which keeps the escapes within U+DC80
  // to U+DCFF.
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      // clang-format off
      {"a\xFF" "b", u"a\xDCFF" "b"},
      // clang-format on
      {"\xB1\xC8", u"\xDCB1\xDCC8"},    // code page 936 bytes are no UTF-8
      {"x\xE6\xAF", u"x\xDCE6\xDCAF"},  // truncated sequence
      {"\xC0\xAF", u"\xDCC0\xDCAF"},    // overlong form
      {"\xED\xA0\x80", kNamesAreUtf16 ? u"\xD800" : u"\xDCED\xDCA0\xDC80"},  // a surrogate
      // Encoded surrogates that would pair, or pair with an escaped byte.
      {"\xED\xA0\x80\xED\xB0\x80",
       kNamesAreUtf16 ? u"\xDCED\xDCA0\xDC80\xDC00" : u"\xDCED\xDCA0\xDC80\xDCED\xDCB0\xDC80"},
      {"\xED\xA0\x80\xFF", u"\xDCED\xDCA0\xDC80\xDCFF"},
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},            // U+DC80 stands for a byte, never encoded
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
      {"\xE6\xAF\x94\xFF", u"比\xDCFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathToText(c.bytes), c.text) << c.bytes;
    // The way back must give the very bytes, or a file with such a name could no longer be found
    // by its path.
    EXPECT_EQ(TextToPath(c.text), NativePath(c.bytes)) << c.bytes;
  }
}

TEST(NativePath, AnyBytesRoundTrip) {
  // The fixed seed gives the same inputs on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 12, '\0');
    // A quarter of the draws are forced to 0x80 or above and half of the others land there too, so
    // about five bytes in eight are not ASCII.
    for (char& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? 0x80 + rng() % 0x80 : rng() % 256);
    EXPECT_EQ(TextToPath(PathToText(bytes)), NativePath(bytes));
  }
  // Bytes that make and break encoded surrogates.
  const char pool[] = {'\xED', '\xA0', '\xB0', '\xB2', '\x80', '\xBF', 'a', '\xF0', '\x90'};
  for (int round = 0; round < 5000; ++round) {
    std::string bytes(rng() % 10, '\0');
    // The pool's elements are single bytes, so sizeof is also their count. They combine into
    // encoded high surrogates (ED A0 80), low ones (ED B0 80), the escape range (ED B2 80) and
    // four-byte characters (F0 90 80 80), whole or broken.
    for (char& b : bytes) b = pool[rng() % sizeof pool];
    EXPECT_EQ(TextToPath(PathToText(bytes)), NativePath(bytes));
  }
}

TEST(NativePath, AnyTextRoundTripsOnWindows) {
  if (!kNamesAreUtf16)
    GTEST_SKIP() << "Linux names are bytes: a text with other unpaired surrogates has no path";
  std::mt19937 rng(5);
  // Holds high and low surrogates, so that pairs form by chance, and both ends of the escape
  // range, U+DC80 and U+DCFF, next to low surrogates outside it.
  const char16_t pool[] = {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDC80',
                           u'\xDCFF', u'\xDFFF', u'a',      u'比'};
  for (int round = 0; round < 5000; ++round) {
    std::u16string text(rng() % 8, u'\0');
    for (char16_t& unit : text) unit = pool[rng() % std::size(pool)];
    EXPECT_EQ(PathToText(TextToPath(text)), text);
  }
}

TEST(NativePath, OtherUnpairedSurrogatesBecomeReplacementCharacters) {
  // clang-format off
  EXPECT_EQ(ToUtf8(std::u16string(u"a\xD800" "b", 3)), "a\xEF\xBF\xBD" "b");
  // clang-format on
  EXPECT_EQ(TextToPath(std::u16string(1, u'\xDC00')),
            kNamesAreUtf16 ? "\xED\xB0\x80" : "\xEF\xBF\xBD");
  // U+D83D is the first half of the pair for U+1F600. Alone it keeps its three-byte form where
  // names are UTF-16 and is replaced elsewhere; the whole pair below becomes one four-byte
  // character.
  EXPECT_EQ(TextToPath(std::u16string(1, u'\xD83D')),
            kNamesAreUtf16 ? "\xED\xA0\xBD" : "\xEF\xBF\xBD");
  EXPECT_EQ(TextToPath(u"\U0001F600"), "\xF0\x9F\x98\x80");  // a pair stays one character
}

TEST(NativePath, AppendAddsOneSeparatorAsNeeded) {
  // An empty folder gets no separator, since that would turn a relative name into an absolute
  // path; a folder that ends in one, the root included, gets no second.
  const struct {
    const char* path;
    const char* name;
    const char* joined;
  } cases[] = {
      {"/logs", "2015-06-01", "/logs/2015-06-01"},
      {"/logs/", "2015-06-01", "/logs/2015-06-01"},
      {"", "Log-1.txt", "Log-1.txt"},
      {"/", "a", "/a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NativePath(Native(c.path)) / c.name, Native(c.joined)) << c.path;
  }
}

TEST(NativePath, NamesAndFolders) {
  // A trailing separator is skipped for the last name, yet the folder is then the whole path. The
  // extension is sought in the last name only, so the dot in "a.b/c" does not count, while a final
  // dot is an extension by itself.
  const struct {
    const char* path;
    const char* lastName;
    const char* folder;
    const char* extension;
  } cases[] = {
      {"/logs/2015-06-01/", "2015-06-01", "/logs/2015-06-01/", ""},
      {"/logs/Log-1.TXT", "Log-1.TXT", "/logs/", ".TXT"},
      {"Log-1.", "Log-1.", "", "."},
      {"a.b/c", "c", "a.b/", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    const NativePath path(Native(c.path));
    EXPECT_EQ(path.LastName(), Native(c.lastName)) << c.path;
    EXPECT_EQ(path.Folder(), Native(c.folder)) << c.path;
    EXPECT_EQ(path.Extension(), Native(c.extension)) << c.path;
  }
  EXPECT_EQ(NativePath(Native("/a")).WithTrailingSeparator(), Native("/a/"));
  // Adding a separator where one stands already changes nothing.
  EXPECT_EQ(NativePath(Native("/a/")).WithTrailingSeparator(), Native("/a/"));
  EXPECT_EQ(NativePath(Native("/a/")).WithoutTrailingSeparator(), Native("/a"));
#ifdef _WIN32
  EXPECT_TRUE(NativePath("C:\\a").IsAbsolute());
  EXPECT_TRUE(NativePath("\\\\server\\share").IsAbsolute());
  EXPECT_FALSE(NativePath("\\a").IsAbsolute());  // relative to the current drive
#else
  EXPECT_TRUE(NativePath("/a").IsAbsolute());
#endif
  EXPECT_FALSE(NativePath(Native("a/b")).IsAbsolute());
}

TEST(NativePath, ComparesBytesAsUnsigned) {
  EXPECT_LT(NativePath("B"), NativePath("a"));
  // As a signed char 0xE6 would be -26 and sort before 'z' (0x7A).
  EXPECT_LT(NativePath("z"), NativePath("\xE6"));
  EXPECT_LT(NativePath("a"), NativePath("ab"));
  EXPECT_TRUE(NativePath("Day").EqualsIgnoringAsciiCase("dAY"));
  EXPECT_FALSE(NativePath("Day").EqualsIgnoringAsciiCase("Days"));
  // The two bytes differ by 0x20, just as ASCII letter cases do, so folding by that bit alone
  // would wrongly make them equal.
  EXPECT_FALSE(NativePath("\xE6").EqualsIgnoringAsciiCase("\xC6"));  // no folding above ASCII
}

}  // namespace
