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

// The same for fewer than 64 bytes, given where their high bytes are; the
// bytes after the room the caller gives (three a byte and 16) are checked to
// be left alone.
std::string ShortUtf8Of(std::string_view bytes, char padding) {
  std::string input(bytes);
  input.append(16, padding);
  std::uint64_t high = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    high |= std::uint64_t{static_cast<unsigned char>(bytes[k]) >= 0x80} << k;
  }
  const std::size_t room = bytes.size() * 3 + 16;
  std::string out(room + 32, '\x5A');
  const char* const end =
      platform::ShortAnsiToUtf8(std::string_view(input.data(), bytes.size()), high, out.data());
  EXPECT_EQ(out.substr(room), std::string(32, '\x5A')) << Hex(bytes);
  EXPECT_LE(end, out.data() + room) << Hex(bytes);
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

void ExpectShortMatchesPlain(std::string_view bytes) {
  const std::string plain = Utf8Of(bytes);
  for (const char padding : {'\0', 'A', '\t', '\x81', '\xB1', '\xFF'}) {
    ASSERT_EQ(Hex(ShortUtf8Of(bytes, padding)), Hex(plain)) << Hex(bytes);
  }
}

// Pieces of 0 to 63 bytes from every kind of byte and pair: the short
// conversion against the plain one.
TEST(CodePageUtf8, ShortPiecesMatchThePlainConversion) {
  std::mt19937 rng(64);
  const auto in = [&rng](unsigned first, unsigned last) {
    return static_cast<char>(first + rng() % (last - first + 1));
  };
  const auto lead = [&] { return in(0x81, 0xFE); };
  const auto keptTrail = [&] {
    const unsigned pick = rng() % 3;
    return pick == 0 ? in(0x00, 0x3F) : static_cast<char>(pick == 1 ? 0x7F : 0xFF);
  };
  for (int round = 0; round < 200'000; ++round) {
    const std::size_t length = rng() % 64;
    // Mostly characters of two bytes giving three UTF-8 bytes, as in most
    // lines, or a mixture of every kind.
    const bool common = round % 2 == 0;
    std::string bytes;
    while (bytes.size() < length) {
      const unsigned kind = rng() % (common ? 24 : 12);
      switch (kind) {
        case 0: bytes += in(0x20, 0x7E); break;
        case 1: bytes += '\t'; break;
        case 2: bytes += in(0x00, 0x3F); break;
        case 3: bytes += {lead(), in(0x40, 0x7E)}; break;
        case 4: bytes += {lead(), in(0x80, 0xFE)}; break;
        case 5: bytes += {lead(), keptTrail()}; break;
        case 6: bytes += static_cast<char>(rng() % 2 == 0 ? 0x80 : 0xFF); break;
        case 7: bytes += {in(0xA1, 0xA9), in(0xA1, 0xFE)}; break;  // symbols
        case 8: bytes += lead(); break;
        case 9: bytes += {'\x81', in(0x40, 0xFE)}; break;
        case 10: bytes += {'\xFE', in(0x40, 0xFE)}; break;
        default: bytes += {in(0xB0, 0xF7), in(0xA1, 0xFE)}; break;
      }
    }
    // Cut where it falls: a lead byte may end the piece.
    bytes.resize(length);
    ASSERT_NO_FATAL_FAILURE(ExpectShortMatchesPlain(bytes));
  }
}

// The pieces where a guess of pairs goes wrong, after ASCII of every length
// across the 16-byte steps and before ASCII or the end.
TEST(CodePageUtf8, ShortPieceEdges) {
  // The first character of two bytes whose UTF-8 form has two (no pair's
  // has one).
  std::string shortPair;
  for (unsigned word = 0x8140; word <= 0xFEFE && shortPair.empty(); ++word) {
    const std::string pair = {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
    if (platform::FromAnsi(pair).size() == 1 && Utf8Of(pair).size() == 2) shortPair = pair;
  }
  ASSERT_FALSE(shortPair.empty());
  const std::string edges[] = {
      "",
      "\x80",
      "\xFF",
      "\xB1",                      // a lead byte at the end
      "\xD6\xD0\xB1",              // after a pair
      "\xB1\t",                    // before a TAB
      "\xB1\x3F\xD6\xD0",          // before a byte below 0x40
      "\xB1\x7F\xD6\xD0",          // before 0x7F
      "\xB1\xFF\xD6\xD0",          // before 0xFF
      "\xB1\x40\xD6\xD0",          // a pair with an ASCII trail
      "\xD6\xD0\xB1\x40\xB1\x80",  // and a lead byte before 0x80
      "\xD6\x80\xD6\xD0\xD6",
      "\x80\xD6\xD0\xD6\xD0",  // a byte alone shifts the pairs
      "\xD6\xD0\xFF\xD6\xD0",
      "\xD6\xD0\x80",
      "\xD6\xD0\t\xD6\t\xD6\xD0\xD6\xD0\t",  // runs of odd length between TABs
      "\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\t\xD6",
      shortPair,
      shortPair + "\xD6\xD0",
      "\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0" + shortPair,
      "\xD6\x3F\xD6\x7F\xD6\xFF\xD6\xD0",  // pairs that are none
  };
  for (const std::string& edge : edges) {
    for (std::size_t before = 0; before < 18; ++before) {
      for (const char* after : {"", "\t", "a\t1", "\t0123456789abcdefgh"}) {
        std::string bytes = std::string(before, 'x') + edge + after;
        if (bytes.size() > 63) bytes.resize(63);
        ASSERT_NO_FATAL_FAILURE(ExpectShortMatchesPlain(bytes));
      }
    }
  }
}

}  // namespace
