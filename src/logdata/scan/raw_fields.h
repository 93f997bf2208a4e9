#pragma once
// What the line parser takes from fields 3 and 9, read from a line's code page
// 936 bytes without decoding it. The bytes split into the same fields as the
// decoded text: bytes up to 0x7F decode to themselves, no sequence holding a
// byte of 0x80 or more decodes to a unit below 0x80, and a lead byte before a
// byte below 0x40 (TAB, NUL, a blank, a digit) becomes a replacement character
// followed by that byte.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "logdata/scan/line_fields.h"
#include "logdata/text_utils.h"

// The line without its leading and trailing bytes at or below 0x20.
std::string_view TrimBytes(std::string_view line);
// Whether TrimBytes leaves the line as it is and not empty: its first and
// last bytes are above 0x20.
inline bool IsOwnTrimmedLine(std::string_view line) {
  return !line.empty() && static_cast<unsigned char>(line.front()) > 0x20 &&
         static_cast<unsigned char>(line.back()) > 0x20;
}

// StrToIntDef of the decoded field: the bytes are cut before the first NUL,
// and a byte of 0x80 or more makes them no integer.
std::int32_t BytesToIntDef(std::string_view field, std::int32_t def);
// The same with the plain-digits case inline.
inline std::int32_t FieldBytesToInt(std::string_view field, std::int32_t def) {
  const std::int64_t plain =
      PlainDigitsValue(reinterpret_cast<const unsigned char*>(field.data()), field.size());
  return plain >= 0 ? static_cast<std::int32_t>(plain) : BytesToIntDef(field, def);
}

// The value of the `n` (1 to 8) bytes that are the high bytes of `x`, a
// little-endian load that ends with them, when they are all decimal digits;
// -1 when one is not. No branch on the digits.
inline std::int64_t HighDigitsValue(std::uint64_t x, std::size_t n) {
  const std::uint64_t keep = ~std::uint64_t{0} << (8 * (8 - n));
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t zeros = 0x3030303030303030 & keep;
  const std::uint64_t field = x & keep;
  // Bytes of 0x30 to 0x3F plus 6 stay below 0x46: no carry between them.
  const bool digits =
      (field & kHigh) == zeros && ((field + (0x0606060606060606 & keep)) & kHigh) == zeros;
  return digits ? std::int64_t{PackedDigitsValue(field - zeros)} : -1;
}

// FieldBytesToInt of field `k`.
inline std::int32_t FieldInt(TLineFields& fields, int k, std::int32_t def) {
  return FieldBytesToInt(fields.Field(k), def);
}
// The same for a line in the walk's bytes: a field of up to eight digits that
// ends eight bytes or more into the line is read with one load of the eight
// bytes before its end, and without a branch on its digits.
inline std::int32_t FieldInt(const TMaskedFields& fields, int k, std::int32_t def) {
  const std::string_view field = fields.Field(k);
  const std::size_t n = field.size();
  const char* const end = field.data() + n;
  if constexpr (std::endian::native == std::endian::little) {
    if (n - 1 < 8 && end - fields.Line() >= 8) {
      std::uint64_t x;
      std::memcpy(&x, end - 8, 8);  // the field's bytes are the high ones
      const std::int64_t value = HighDigitsValue(x, n);
      if (value >= 0) return static_cast<std::int32_t>(value);
    }
  }
  return FieldBytesToInt(field, def);
}

// nAct as ParseLogLine sets it from the trimmed line: -1 when the line gives
// no usable action code.
std::int32_t RawActionCode(std::string_view trimmedLine);

// nCount as ParseLogLine leaves it from the trimmed line: 0 when the parse
// ends before field 9 (an empty field from field 3 on, a negative or
// non-numeric field 3, too few fields).
std::int32_t RawItemId(std::string_view trimmedLine);
// The same on the fields of the trimmed line (TLineFields or TMaskedFields).
template <typename Fields>
std::int32_t RawActionCode(Fields& fields) {
  if (fields.Field(3).empty()) return -1;
  const std::int32_t value = FieldInt(fields, 3, -1);
  return value < 0 ? -1 : value;
}
template <typename Fields>
std::int32_t RawItemId(Fields& fields) {
  if (RawActionCode(fields) < 0) return 0;
  // An empty field (or the line's end) before field 9 ends the parse.
  if (!fields.NoneEmpty(4, 9)) return 0;
  return fields.Field(9).empty() ? 0 : FieldInt(fields, 9, 0);
}
