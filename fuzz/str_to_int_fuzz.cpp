// StrToIntDef against a reading of its rules that compares digit strings
// instead of accumulating a value: leading spaces, one sign, decimal digits
// within the 32-bit range or a hex prefix and hex digits up to FFFFFFFF,
// nothing after. Also PlainDigitsValue and BytesToIntDef, which must agree
// with it where they give a value.
//
// Input: bytes taken as code units, except that 0xFF followed by two bytes is
// the unit they form (little-endian), so any unit can occur.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
unsigned HexValue(char16_t c) { return IsDigit(c) ? c - u'0' : (c | 0x20) - u'a' + 10; }

// Whether the digit string `digits` (no sign) is at most `limit`, both
// compared as numbers by length once leading zeros are gone.
bool AtMost(std::u16string_view digits, std::u16string_view limit) {
  while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
  if (digits.size() != limit.size()) return digits.size() < limit.size();
  return digits <= limit;
}

std::int32_t Reference(std::u16string_view text, std::int32_t def) {
  std::size_t i = text.find_first_not_of(u' ');
  if (i == std::u16string_view::npos) return def;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
  std::u16string_view rest = text.substr(i);
  bool hex = false;
  for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
    if (rest.starts_with(prefix)) {
      hex = true;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  if (rest.empty()) return def;
  for (const char16_t c : rest) {
    if (!(hex ? IsHexDigit(c) : IsDigit(c))) return def;
  }
  std::uint32_t magnitude = 0;
  if (hex) {
    std::u16string_view digits = rest;
    while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
    if (digits.size() > 8) return def;
    for (const char16_t c : digits) magnitude = magnitude << 4 | HexValue(c);
  } else {
    if (!AtMost(rest, negative ? u"2147483648" : u"2147483647")) return def;
    for (const char16_t c : rest) magnitude = magnitude * 10 + (c - u'0');
  }
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::u16string text;
  std::string raw(reinterpret_cast<const char*>(bytes), size);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0xFF && i + 2 < size) {
      text.push_back(static_cast<char16_t>(bytes[i + 1] | bytes[i + 2] << 8));
      i += 2;
    } else {
      text.push_back(bytes[i]);
    }
  }
  for (const std::int32_t def : {-1, 0, 12345}) {
    const std::int32_t expected = Reference(text, def);
    fuzz::Check(StrToIntDef(text, def) == expected, "StrToIntDef differs from the rules");
  }
  const std::int64_t plain = PlainDigitsValue(text.data(), text.size());
  if (plain >= 0) fuzz::Check(plain == Reference(text, -1), "PlainDigitsValue differs");

  // The byte form reads the decoded field, cut before its first NUL.
  const std::u16string decoded = platform::FromAnsi(raw);
  const std::u16string_view cut = std::u16string_view(decoded).substr(0, decoded.find(u'\0'));
  for (const std::int32_t def : {-1, 0}) {
    fuzz::Check(BytesToIntDef(raw, def) == Reference(cut, def), "BytesToIntDef differs");
  }
  return 0;
}
