#include "platform/code_page.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::AppendFromAnsi;
using platform::AppendToAnsi;
using platform::DecodeAnsiInto;
using platform::TDecodeBuffer;
using platform::FromAnsi;
using platform::ToAnsi;

// A plain, one-shot ICU conversion: the reference for every decoded byte string.
std::u16string IcuDecode(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open("windows-936-2000", &status),
                                                         ucnv_close);
  EXPECT_TRUE(U_SUCCESS(status));
  std::u16string out(bytes.size() * 4 + 8, u'\0');
  const int32_t length =
      ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()),
                    static_cast<int32_t>(out.size()), bytes.data(),
                    static_cast<int32_t>(bytes.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
    text += ' ';
  }
  return text;
}

TEST(CodePageDecode, EveryOneAndTwoByteStringMatchesIcu) {
  TDecodeBuffer buffer;
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(FromAnsi(one), IcuDecode(one)) << Hex(one);
    ASSERT_EQ(DecodeAnsiInto(one, buffer), IcuDecode(one)) << Hex(one);
    for (int b = 0; b < 256; ++b) {
      const std::string two = {static_cast<char>(a), static_cast<char>(b)};
      const std::u16string expected = IcuDecode(two);
      ASSERT_EQ(FromAnsi(two), expected) << Hex(two);
      ASSERT_EQ(DecodeAnsiInto(two, buffer), expected) << Hex(two);
    }
  }
}

// Random strings biased towards what the table must hand to ICU: high bytes,
// lead bytes before bad trail bytes, 0x80 and 0xFF, lone lead bytes at the end,
// and ASCII runs long enough for the word-wide path.
std::string RandomBytes(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 9), any(0, 255), high(0x80, 0xFF), lead(0x81, 0xFE),
      ascii(0, 0x7F), trail(0x40, 0xFE), length(0, 40);
  const int parts = length(rng);
  std::string bytes;
  for (int i = 0; i < parts; ++i) {
    switch (kind(rng)) {
      case 0: bytes += static_cast<char>(any(rng)); break;
      case 1:
      case 2: bytes += static_cast<char>(high(rng)); break;
      case 3:  // a pair that looks valid
        bytes += static_cast<char>(lead(rng));
        bytes += static_cast<char>(trail(rng));
        break;
      case 4:  // a lead byte followed by an ASCII byte, often an invalid trail
        bytes += static_cast<char>(lead(rng));
        bytes += static_cast<char>(ascii(rng));
        break;
      case 5: bytes += (any(rng) & 1) ? '\x80' : '\xFF'; break;
      case 6:  // an ASCII run
        bytes.append(static_cast<std::size_t>(length(rng)), static_cast<char>('A' + i % 26));
        break;
      case 7: bytes += static_cast<char>(ascii(rng)); break;
      default: bytes += "\xB1\xC8\xC6\xE6"; break;
    }
  }
  if (kind(rng) < 3) bytes += static_cast<char>(lead(rng));  // lone lead byte at the end
  return bytes;
}

TEST(CodePageDecode, RandomStringsMatchIcu) {
  std::mt19937 rng(936);
  // One buffer for all strings: what an earlier, longer string left in it
  // must never show.
  TDecodeBuffer buffer;
  for (int i = 0; i < 100000; ++i) {
    const std::string bytes = RandomBytes(rng);
    const std::u16string expected = IcuDecode(bytes);
    ASSERT_EQ(FromAnsi(bytes), expected) << Hex(bytes);
    ASSERT_EQ(DecodeAnsiInto(bytes, buffer), expected) << Hex(bytes);
  }
}

TEST(CodePageDecode, RandomStringsMatchIcuOnOtherThreads) {
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &mismatches] {
      std::mt19937 rng(100 + t);
      TDecodeBuffer buffer;
      for (int i = 0; i < 5000; ++i) {
        const std::string bytes = RandomBytes(rng);
        const std::u16string expected = IcuDecode(bytes);
        if (FromAnsi(bytes) != expected) ++mismatches[t];
        if (DecodeAnsiInto(bytes, buffer) != expected) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(CodePageDecode, AppendsAfterExistingText) {
  std::u16string text = u"前缀";
  AppendFromAnsi("\xB1\xC8-\x81", text);
  EXPECT_EQ(text, u"前缀" + IcuDecode("\xB1\xC8-\x81"));
  AppendFromAnsi("", text);
  EXPECT_EQ(text, u"前缀" + IcuDecode("\xB1\xC8-\x81"));
}

TEST(CodePageDecode, BufferGrowsAcrossCallsAndInsideOne) {
  // Lengths that grow past the buffer's capacity between calls, shrink to
  // nothing and grow again, over a cycle of bytes that takes the ICU path
  // every few bytes (0x81 before "0" is a lead byte before a bad trail byte).
  TDecodeBuffer buffer;
  EXPECT_TRUE(DecodeAnsiInto("", buffer).empty());
  const std::string cycle = "\xB1\xC8" "a\x80\x81" "0z";
  for (const std::size_t n : {1u, 7u, 300u, 0u, 5000u, 3u, 70000u, 2u}) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += cycle[i % cycle.size()];
    ASSERT_EQ(DecodeAnsiInto(bytes, buffer), IcuDecode(bytes)) << n;
  }
  // Bytes that ICU turns into one unit each to the very end: the buffer,
  // sized for the input, grows in the middle of the call.
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "\x81" "0";
  TDecodeBuffer fresh;
  ASSERT_EQ(DecodeAnsiInto(bytes, fresh), IcuDecode(bytes));
  EXPECT_GT(fresh.Capacity(), bytes.size());
}

TEST(CodePageDecode, BufferReserveKeepsTheUnitsAskedFor) {
  TDecodeBuffer buffer;
  char16_t* data = buffer.Reserve(0, 4);
  std::u16string_view(u"abcd").copy(data, 4);
  EXPECT_EQ(buffer.Reserve(4, 3), data);  // enough room already
  data = buffer.Reserve(3, 1000);
  EXPECT_GE(buffer.Capacity(), 1000u);
  EXPECT_EQ(std::u16string_view(data, 3), u"abc");
}

struct KnownText {
  std::string bytes;
  std::u16string text;
};

class CodePageKnown : public ::testing::TestWithParam<KnownText> {};

TEST_P(CodePageKnown, DecodesAndEncodes) {
  EXPECT_EQ(FromAnsi(GetParam().bytes), GetParam().text);
  EXPECT_EQ(ToAnsi(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Gbk, CodePageKnown,
    ::testing::Values(KnownText{"\xB1\xC8\xC6\xE6\xB3\xC7", u"比奇城"},
                      KnownText{"\x80", u"€"},
                      KnownText{"abc\t123", u"abc\t123"},
                      KnownText{std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      KnownText{"\xCE\xE4\xC6\xF7 Lv.10\t\xA1\xA3", u"武器 Lv.10\t。"},
                      KnownText{"", u""}));

TEST(CodePageDecode, UndecodableBytesAreReplacedNotDropped) {
  // A lone lead byte at the end and a lead byte before a byte that cannot
  // follow it both still give a character.
  EXPECT_EQ(FromAnsi("A\x81").size(), 2u);
  EXPECT_EQ(FromAnsi("\x81" "0").back(), u'0');
  EXPECT_EQ(FromAnsi("\x81" "0").size(), 2u);
}

TEST(CodePageEncode, CharactersTheCodePageLacksBecomeQuestionMarks) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"😀", "?"},                                  // outside the BMP: one mark for the pair
      {u"한", "?"},                                  // Hangul syllable
      {u"a😀b", "a?b"},
      {std::u16string(1, u'\xD800'), "?"},           // unpaired lead surrogate
      {std::u16string(u"x\xDC00y", 3), "x?y"},       // unpaired trail surrogate
      {std::u16string(u"\xD800\xD800", 2), "??"},
      {u"城😀城", "\xB3\xC7?\xB3\xC7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToAnsi(c.text), c.bytes) << Hex(c.bytes);
}

TEST(CodePageEncode, AppendsAfterExistingBytes) {
  std::string out = "head";
  AppendToAnsi(u"比", out);
  AppendToAnsi(u"", out);
  EXPECT_EQ(out, "head\xB1\xC8");
}

TEST(CodePageEncode, LongTextRoundTrips) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += u"比奇城\t武器😀";
  const std::string bytes = ToAnsi(text);
  std::u16string expected;
  for (int i = 0; i < 5000; ++i) expected += u"比奇城\t武器?";
  EXPECT_EQ(FromAnsi(bytes), expected);
}

}  // namespace
