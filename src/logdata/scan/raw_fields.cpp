/*
 * Reads trimmed lines and integer fields straight from bytes. The two line overloads split the
 * line and pass its fields to the header's templates, which come to BytesToIntDef when the inline
 * digit paths fail.
 */
#include "logdata/scan/raw_fields.h"

#include <cstring>
#include <string>

#include "logdata/text_utils.h"

namespace {

constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string_view TrimBytes(std::string_view line) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && IsTrimmed(line[begin])) ++begin;
  while (end > begin && IsTrimmed(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

std::int32_t BytesToIntDef(std::string_view field, std::int32_t def) {
  const std::int64_t plain =
      PlainDigitsValue(reinterpret_cast<const unsigned char*>(field.data()), field.size());
  if (plain >= 0) return static_cast<std::int32_t>(plain);
  // Without a NUL, find gives npos and the whole field stays.
  field = field.substr(0, field.find('\0'));
  constexpr std::size_t kShort = 32;
  char16_t shortText[kShort];
  std::u16string longText;
  char16_t* text = shortText;
  // Fields of up to 32 bytes use the stack buffer; only longer ones allocate.
  if (field.size() > kShort) {
    longText.resize(field.size());
    text = longText.data();
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (byte >= 0x80) return def;
    // Below 0x80 a byte and its decoded unit have the same value, so widening is enough.
    text[i] = byte;
  }
  return StrToIntDef(std::u16string_view(text, field.size()), def);
}

std::int32_t RawActionCode(std::string_view trimmedLine) {
  TLineFields fields(trimmedLine);
  return RawActionCode(fields);
}

std::int32_t RawItemId(std::string_view trimmedLine) {
  TLineFields fields(trimmedLine);
  return RawItemId(fields);
}
