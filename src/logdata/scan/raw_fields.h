#pragma once
// What the line parser takes from fields 3 and 9, read from a line's code page
// 936 bytes without decoding it. The bytes split into the same fields as the
// decoded text: bytes up to 0x7F decode to themselves, no sequence holding a
// byte of 0x80 or more decodes to a unit below 0x80, and a lead byte before a
// byte below 0x40 (TAB, NUL, a blank, a digit) becomes a replacement character
// followed by that byte.

#include <cstdint>
#include <string_view>

#include "logdata/scan/line_fields.h"
#include "logdata/text_utils.h"

// The line without its leading and trailing bytes at or below 0x20.
std::string_view TrimBytes(std::string_view line);

// StrToIntDef of the decoded field: the bytes are cut before the first NUL,
// and a byte of 0x80 or more makes them no integer.
std::int32_t BytesToIntDef(std::string_view field, std::int32_t def);
// The same with the plain-digits case inline.
inline std::int32_t FieldBytesToInt(std::string_view field, std::int32_t def) {
  const std::int64_t plain =
      PlainDigitsValue(reinterpret_cast<const unsigned char*>(field.data()), field.size());
  return plain >= 0 ? static_cast<std::int32_t>(plain) : BytesToIntDef(field, def);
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
  const std::string_view code = fields.Field(3);
  if (code.empty()) return -1;
  const std::int32_t value = FieldBytesToInt(code, -1);
  return value < 0 ? -1 : value;
}
template <typename Fields>
std::int32_t RawItemId(Fields& fields) {
  if (RawActionCode(fields) < 0) return 0;
  // An empty field (or the line's end) before field 9 ends the parse.
  for (int k = 4; k < 9; ++k) {
    if (fields.Field(k).empty()) return 0;
  }
  const std::string_view id = fields.Field(9);
  return id.empty() ? 0 : FieldBytesToInt(id, 0);
}
