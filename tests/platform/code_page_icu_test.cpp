#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/byte_hex.h"
#include "platform/code_page.h"

// The code page tables against ICU's converter, which they were generated from.

namespace {

using platform::AppendFromAnsi;
using platform::AppendToAnsi;
using platform::DecodeAnsiInto;
using platform::FromAnsi;
using platform::TDecodeBuffer;
using platform::ToAnsi;
using test_support::Hex;

// A plain, one-shot ICU conversion: the reference for every decoded byte string.
std::u16string IcuDecode(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open("windows-936-2000", &status),
                                                         ucnv_close);
  EXPECT_TRUE(U_SUCCESS(status));
  std::u16string out(bytes.size() * 4 + 8, u'\0');
  const int32_t length = ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()),
                                       static_cast<int32_t>(out.size()), bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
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

// Every lead byte before every byte, then one of the bytes that start a
// character afresh or may not: the step after a replaced lead byte.
TEST(CodePageDecode, EveryLeadBytePairThenAThirdByteMatchesIcu) {
  TDecodeBuffer buffer;
  for (int a = 0x81; a <= 0xFE; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (const char c : {'\x00', '0', '\x40', '\x7F', '\x80', '\x81', '\xA1', '\xFE', '\xFF'}) {
        const std::string three = {static_cast<char>(a), static_cast<char>(b), c};
        ASSERT_EQ(DecodeAnsiInto(three, buffer), IcuDecode(three)) << Hex(three);
      }
    }
  }
}

// Random strings biased towards the bytes that are replaced: high bytes,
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
  // nothing and grow again, over a cycle of bytes with a replaced byte every
  // few bytes (0x81 before "0" is a lead byte before a bad trail byte).
  TDecodeBuffer buffer;
  EXPECT_TRUE(DecodeAnsiInto("", buffer).empty());
  // clang-format off
  const std::string cycle = "\xB1\xC8" "a\x80\x81" "0z";
  // clang-format on
  for (const std::size_t n : {1u, 7u, 300u, 0u, 5000u, 3u, 70000u, 2u}) {
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += cycle[i % cycle.size()];
    ASSERT_EQ(DecodeAnsiInto(bytes, buffer), IcuDecode(bytes)) << n;
  }
  // Bytes that ICU turns into one unit each to the very end fill the
  // buffer, sized for the input, exactly.
  std::string bytes;
  // clang-format off
  for (int i = 0; i < 3000; ++i) bytes += "\x81" "0";
  // clang-format on
  TDecodeBuffer fresh;
  ASSERT_EQ(DecodeAnsiInto(bytes, fresh), IcuDecode(bytes));
  EXPECT_EQ(DecodeAnsiInto(bytes, fresh).size(), bytes.size());
  EXPECT_GE(fresh.Capacity(), bytes.size());
}

// A plain ICU conversion with "?" for what the code page lacks: the reference
// for every encoded text.
std::string IcuEncode(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(ucnv_open("windows-936-2000", &status),
                                                         ucnv_close);
  ucnv_setSubstChars(cnv.get(), "?", 1, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::string out(text.size() * 4 + 8, '\0');
  const int32_t length = ucnv_fromUChars(cnv.get(), out.data(), static_cast<int32_t>(out.size()),
                                         reinterpret_cast<const UChar*>(text.data()),
                                         static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

TEST(CodePageEncode, EveryUnitAloneMatchesIcu) {
  for (int u = 0; u < 0x10000; ++u) {
    const std::u16string text(1, static_cast<char16_t>(u));
    ASSERT_EQ(ToAnsi(text), IcuEncode(text)) << std::hex << u;
  }
}

TEST(CodePageEncode, EveryCharacterOutsideTheBmpMatchesIcu) {
  for (char32_t c = 0x10000; c <= 0x10FFFF; ++c) {
    const std::u16string pair = {static_cast<char16_t>(0xD7C0 + (c >> 10)),
                                 static_cast<char16_t>(0xDC00 | (c & 0x3FF))};
    ASSERT_EQ(ToAnsi(pair), IcuEncode(pair)) << std::hex << static_cast<unsigned>(c);
  }
}

// Random texts of CJK, Latin, unmapped and default-ignorable units and
// surrogates, paired and not.
TEST(CodePageEncode, RandomTextsMatchIcu) {
  std::mt19937 rng(936);
  std::uniform_int_distribution<int> kind(0, 7), length(0, 30), any(0, 0xFFFF),
      surrogate(0xD800, 0xDFFF), cjk(0x4E00, 0x9FA5), ascii(0, 0x7F);
  const char16_t specials[] = {u'\u00AD', u'\u200B', u'\uFEFF', u'\u20AC',
                               u'\uF8F5', u'\uE000', u'\uFFFF'};
  std::string out = "kept";
  std::string expected = "kept";
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    const int parts = length(rng);
    for (int p = 0; p < parts; ++p) {
      switch (kind(rng)) {
        case 0: text += static_cast<char16_t>(any(rng)); break;
        case 1:
        case 2: text += static_cast<char16_t>(surrogate(rng)); break;
        case 3: text += static_cast<char16_t>(cjk(rng)); break;
        case 4: text += static_cast<char16_t>(ascii(rng)); break;
        case 5: text += specials[static_cast<std::size_t>(p) % std::size(specials)]; break;
        case 6: text += u"\U000E0041\U0001D173"; break;  // characters that become nothing
        default: text += u"城😀"; break;
      }
    }
    const std::string reference = IcuEncode(text);
    ASSERT_EQ(ToAnsi(text), reference);
    AppendToAnsi(text, out);
    expected += reference;
  }
  EXPECT_EQ(out, expected);
}

}  // namespace
