#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/byte_hex.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

namespace {

using test_support::Hex;

// What each conversion must give: the UTF-8 of the decoded units, and
// whether encoding them gives the bytes back.
std::string ExpectedUtf8(std::string_view bytes) {
  return platform::ToUtf8(platform::FromAnsi(bytes));
}
bool ExpectedRoundTrip(std::string_view bytes) {
  return platform::ToAnsi(platform::FromAnsi(bytes)) == bytes;
}

std::string Utf8Of(std::string_view bytes) {
  std::string out(bytes.size() * 3 + 1, '\0');
  out.resize(static_cast<std::size_t>(platform::AnsiToUtf8(bytes, out.data()) - out.data()));
  return out;
}

// The bytes are followed by 16 of `padding`, which must not be read as
// part of them.
std::string PaddedUtf8Of(std::string_view bytes, char padding) {
  std::string input(bytes);
  input.append(16, padding);
  std::string out(bytes.size() * 3 + 16, '\0');
  const char* const end =
      platform::PaddedAnsiToUtf8(std::string_view(input.data(), bytes.size()), out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

// The same for fewer than 64 bytes, given where their high bytes are.
std::string ShortUtf8Of(std::string_view bytes, char padding) {
  std::string input(bytes);
  input.append(16, padding);
  std::uint64_t high = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    high |= std::uint64_t{static_cast<unsigned char>(bytes[k]) >= 0x80} << k;
  }
  std::string out(bytes.size() * 3 + 16, '\0');
  const char* const end =
      platform::ShortAnsiToUtf8(std::string_view(input.data(), bytes.size()), high, out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

void ExpectConversions(std::string_view bytes) {
  const std::string expected = ExpectedUtf8(bytes);
  EXPECT_EQ(Hex(Utf8Of(bytes)), Hex(expected)) << Hex(bytes);
  for (const char padding : {'\0', 'A', '\x81', '\xFF'}) {
    EXPECT_EQ(Hex(PaddedUtf8Of(bytes, padding)), Hex(expected)) << Hex(bytes);
    if (bytes.size() < 64) {
      EXPECT_EQ(Hex(ShortUtf8Of(bytes, padding)), Hex(expected)) << Hex(bytes);
    }
  }
  EXPECT_EQ(platform::AnsiRoundTrips(bytes), ExpectedRoundTrip(bytes)) << Hex(bytes);
  for (const char padding : {'\0', '\x81', '\xFF'}) {
    std::string input(bytes);
    input.append(32, padding);
    EXPECT_EQ(platform::PaddedAnsiRoundTrips(std::string_view(input.data(), bytes.size())),
              ExpectedRoundTrip(bytes))
        << Hex(bytes);
  }
}

TEST(CodePageUtf8, EveryByteAndEveryPairOfBytes) {
  for (unsigned first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ExpectConversions(one);
    for (unsigned second = 0; second < 256; ++second) {
      std::string two = one + static_cast<char>(second);
      const std::string expected = ExpectedUtf8(two);
      ASSERT_EQ(Utf8Of(two), expected) << Hex(two);
      ASSERT_EQ(PaddedUtf8Of(two, '\x81'), expected) << Hex(two);
      ASSERT_EQ(ShortUtf8Of(two, '\x81'), expected) << Hex(two);
      ASSERT_EQ(ShortUtf8Of(two + "\xB1\xA1", '\x09'), ExpectedUtf8(two + "\xB1\xA1")) << Hex(two);
      ASSERT_EQ(platform::AnsiRoundTrips(two), ExpectedRoundTrip(two)) << Hex(two);
      const std::string padded = two + std::string(32, '\x81');
      ASSERT_EQ(platform::PaddedAnsiRoundTrips(std::string_view(padded.data(), 2)),
                ExpectedRoundTrip(two))
          << Hex(two);
    }
  }
}

// Runs of ASCII, lead and trail bytes, TABs and the bytes alone of every
// length around the sixteen-byte steps.
TEST(CodePageUtf8, RandomMixturesOfEveryLength) {
  std::mt19937 rng(936);
  const unsigned char kinds[] = {'a',  '\t', '0',  0x00, 0x80, 0x81,
                                 0xB1, 0xC8, 0xFE, 0xFF, 0x40, 0x7F};
  for (int round = 0; round < 20'000; ++round) {
    const std::size_t length = rng() % 70;
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
      // Long ASCII runs and long runs of pairs as well as a mixture.
      const unsigned mode = static_cast<unsigned>(round % 3);
      if (mode == 0 || (mode == 1 && rng() % 4 != 0)) {
        bytes.push_back(static_cast<char>(kinds[rng() % std::size(kinds)]));
      } else if (mode == 1) {
        bytes.push_back(static_cast<char>(0x20 + rng() % 0x5F));
      } else {
        bytes.push_back(static_cast<char>(0xB0 + rng() % 0x40));
        bytes.push_back(static_cast<char>(0xA1 + rng() % 0x5E));
      }
    }
    ExpectConversions(bytes);
  }
}

// Runs of lead bytes of every length and offset across the sixteen-byte
// steps, ended by each kind of byte: whether a run's last lead byte has a
// trail depends on the parity of the run.
TEST(CodePageUtf8, LeadRunsAcrossTheSteps) {
  for (std::size_t offset = 0; offset < 18; ++offset) {
    for (std::size_t length = 1; length < 40; ++length) {
      for (const char* after : {"", "\t", "A", "\x80", "\xFF", "\x7F", "\x40\xB1"}) {
        std::string bytes(offset, 'x');
        for (std::size_t k = 0; k < length; ++k) bytes.push_back(k % 3 == 2 ? '\xFE' : '\xB1');
        bytes += after;
        ExpectConversions(bytes);
      }
    }
  }
}

// Runs of characters of two bytes with one of another kind among them (a
// two-byte UTF-8 form, an ASCII trail, a lead byte alone before the next),
// at offsets across several sixteen-byte steps, ended by ASCII or the end.
TEST(CodePageUtf8, PairRunsWithOneOfAnotherKind) {
  const char* const pairs[] = {"\xD6\xD0", "\xA1\xA4", "\x81\x40", "\xB1\xB1"};
  for (std::size_t offset = 0; offset < 140; offset += 3) {
    for (std::size_t count = 1; count < 14; ++count) {
      for (const char* odd : {"", "\xA1\xA4", "\x81\x40", "\xB1"}) {
        for (const char* after : {"", "\t1", "\tabcdefghijklmnopqrstu\xD6\xD0"}) {
          std::string bytes(offset, 'x');
          for (std::size_t k = 0; k < count; ++k) bytes += pairs[k % 2 == 0 ? 0 : 3];
          bytes.insert(bytes.size() - (count / 2) * 2, odd);
          bytes += after;
          ExpectConversions(bytes);
        }
      }
    }
  }
}

}  // namespace
