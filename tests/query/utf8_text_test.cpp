// The runner's fast UTF-8 encoder against the platform's plain one.

#include "query/utf8_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace {

std::string Encoded(std::u16string_view text) {
  // Exactly the room the encoder asks for: the sanitizer build sees a byte beyond it.
  std::vector<char> buffer(text.size() * kUtf8BytesPerUnit + kUtf8Slack);
  char* const end = EncodeUtf8(text, buffer.data());
  return std::string(buffer.data(), end);
}

TEST(EncodeUtf8, SameBytesAsThePlainEncoder) {
  const std::u16string cases[] = {
      u"",
      u"abc",
      u"0123456789abcdef0123",  // ASCII runs longer than one vector step
      u"取回物品\t比奇",
      u"\u007F\u0080\u07FF\u0800\uFFFF",
      u"\U0001F600x\U00010000",
      u"\xD800",
      u"a\xDC00"
      u"b",
      u"\xD83D",        // a high surrogate at the end
      u"\xDE00\xD83D",  // a pair in the wrong order
      u"abcdefg\xD800hij",
  };
  for (const std::u16string& text : cases) {
    EXPECT_EQ(Encoded(text), platform::ToUtf8(text)) << testing::PrintToString(text);
  }
}

TEST(EncodeUtf8, RandomTexts) {
  std::mt19937 rng(5);
  // Units from every range that is encoded differently.
  const char16_t starts[] = {0x00,   0x41,   0x80,   0x7FF,  0x800,
                             0x4E00, 0xD800, 0xDC00, 0xE000, 0xFFFD};
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    const int length = static_cast<int>(rng() % 40);
    for (int k = 0; k < length; ++k) {
      text.push_back(static_cast<char16_t>(starts[rng() % std::size(starts)] + rng() % 3));
    }
    ASSERT_EQ(Encoded(text), platform::ToUtf8(text)) << testing::PrintToString(text);
  }
}

}  // namespace
