/*
 * Takes paths apart and joins them as plain bytes, and converts them to and from UTF-16 text.
 * PathToText reads one UTF-8 sequence at a time and turns each byte that fits none into a lone low
 * surrogate; TextToPath turns those back into bytes. SequenceLength decides what counts as valid
 * for both PathToText and its look-ahead, so its rules and the branches of TextToPath must change
 * together or the round trip breaks.
 */
#include "platform/native_path.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace platform {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF
constexpr char32_t kReplacement = 0xFFFD;
// Windows names are any UTF-16 units: an unpaired surrogate stays in the path
// in its three-byte form (WTF-8). Linux names are bytes.
#ifdef _WIN32
constexpr bool kKeepsLoneSurrogates = true;
#else
constexpr bool kKeepsLoneSurrogates = false;
#endif

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at `p` (shortest form, no surrogates, at
// most U+10FFFF), or 0 when the bytes there are none.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
  // The caller must pass at least one byte.
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 could only start overlong forms of ASCII, so they are refused.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    // A second byte below A0 would be an overlong form; after ED, 9F ends at U+D7FF and A0 starts
    // the surrogates.
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = kKeepsLoneSurrogates ? 0xBF : 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so a sequence cut off at the end is never read past it.
  if (left < length || p[1] < low || p[1] > high) return 0;
  // U+DC80..U+DCFF stand for single bytes, never for a sequence.
  if (b0 == 0xED && (p[1] == 0xB2 || p[1] == 0xB3)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
  }
  return length;
}

// Needs a length from SequenceLength. The mask keeps the payload of the first byte, 0x1F for
// length 2: C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
char32_t DecodeSequence(const unsigned char* p, std::size_t length) {
  if (length == 1) return p[0];
  char32_t cp = p[0] & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return cp;
}

// U+1F600 leaves 0xF600 after the subtraction, which gives D83D DE00.
void AppendUtf16(std::u16string& text, char32_t cp) {
  if (cp < 0x10000) {
    text.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Surrogates are not refused: the three-byte branch writes D800 as ED A0 80, the form kept on
// Windows.
void AppendUtf8(std::string& bytes, char32_t cp) {
  auto put = [&](std::uint32_t b) { bytes.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether the text of the bytes at `p` starts with a low surrogate: an
// encoded one, or an escaped byte.
bool FollowedByLowSurrogate(const unsigned char* p, std::size_t left) {
  if (left == 0) return false;
  const std::size_t length = SequenceLength(p, left);
  // ASCII has length 1, so a byte that fails here is at least 0x80 and its escape is a low
  // surrogate.
  if (length == 0) return true;
  const char32_t cp = DecodeSequence(p, length);
  return cp >= 0xDC00 && cp <= 0xDFFF;
}

}  // namespace

// An empty name still adds the separator: "a" becomes "a/" on Linux.
NativePath& NativePath::Append(const NativePath& name) {
  if (!bytes_.empty() && !EndsWithSeparator()) bytes_ += kPathSeparator;
  bytes_ += name.bytes_;
  return *this;
}

NativePath NativePath::WithTrailingSeparator() const {
  NativePath path = *this;
  if (!EndsWithSeparator()) path.bytes_ += kPathSeparator;
  return path;
}

// Only one separator goes: "a//" becomes "a/", and "/" becomes empty.
NativePath NativePath::WithoutTrailingSeparator() const {
  NativePath path = *this;
  if (EndsWithSeparator()) path.bytes_.pop_back();
  return path;
}

// "a/b/" gives "b", and "/" gives an empty name.
NativePath NativePath::LastName() const {
  std::string_view rest = bytes_;
  if (!rest.empty() && rest.back() == kPathSeparator) rest.remove_suffix(1);
  const std::size_t sep = rest.rfind(kPathSeparator);
  return NativePath(sep == std::string_view::npos ? rest : rest.substr(sep + 1));
}

// A trailing separator counts as the last one here, so "a/b/" comes back whole, unlike in
// LastName.
NativePath NativePath::Folder() const {
  const std::size_t sep = bytes_.rfind(kPathSeparator);
  return sep == std::string::npos ? NativePath() : NativePath(bytes_.substr(0, sep + 1));
}

bool NativePath::IsAbsolute() const {
#ifdef _WIN32
  // "C:x" is relative to the drive's current folder, so the separator after the colon is required.
  if (bytes_.size() >= 3 && bytes_[1] == ':' && (bytes_[2] == '\\' || bytes_[2] == '/'))
    return true;
  return bytes_.starts_with("\\\\");
#else
  return bytes_.starts_with(kPathSeparator);
#endif
}

NativePath NativePath::Extension() const {
  const std::string_view bytes = bytes_;
  const std::size_t dot = bytes.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::size_t sep = bytes.rfind(kPathSeparator);
  // In "a.d/b" the dot belongs to a folder, so the result is empty. A name such as ".x" is all
  // extension.
  if (sep != std::string_view::npos && sep > dot) return {};
  return NativePath(bytes.substr(dot));
}

bool NativePath::EqualsIgnoringAsciiCase(const NativePath& other) const {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(bytes_.begin(), bytes_.end(), other.bytes_.begin(), other.bytes_.end(),
                    [&](char a, char b) { return upper(a) == upper(b); });
}

std::ostream& operator<<(std::ostream& out, const NativePath& path) { return out << path.Bytes(); }

std::u16string PathToText(const NativePath& path) {
  const std::string& bytes = path.Bytes();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::u16string text;
  // No byte gives more than one unit, so this is enough.
  text.reserve(size);
  for (std::size_t i = 0; i < size;) {
    std::size_t length = SequenceLength(p + i, size - i);
    const char32_t cp = length == 0 ? 0 : DecodeSequence(p + i, length);
    // On Windows ED A0 80 ED B0 80 would become D800 DC00, which TextToPath would join into F0 90
    // 80 80. The first three bytes are escaped one by one instead, as DCED DCA0 DC80.
    if (cp >= 0xD800 && cp <= 0xDBFF && FollowedByLowSurrogate(p + i + length, size - i - length)) {
      length = 0;  // the two units would pair: the bytes stand for themselves
    }
    if (length == 0) {
      text.push_back(static_cast<char16_t>(kEscapeBase + p[i]));
      ++i;
    } else {
      AppendUtf16(text, cp);
      i += length;
    }
  }
  return text;
}

NativePath TextToPath(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Pairs are tested before escapes, since a low half may lie in the escape range: D83D DC80 is
    // U+1F480, not a byte 0x80.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      bytes.push_back(static_cast<char>(unit - kEscapeBase));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(bytes, kKeepsLoneSurrogates ? unit : kReplacement);
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return NativePath(std::move(bytes));
}

}  // namespace platform
