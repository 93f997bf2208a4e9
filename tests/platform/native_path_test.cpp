#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FromUtf8;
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

TEST(NativePath, BadBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xB1\xC8", u"\uFFFD\uFFFD"},      // code page 936 bytes are no UTF-8
      {"x\xE6\xAF", u"x\uFFFD"},          // truncated sequence
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(PathToText(c.bytes), c.text);
}

TEST(NativePath, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(ToUtf8(std::u16string(u"a\xD800" "b", 3)), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(TextToPath(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

}  // namespace
