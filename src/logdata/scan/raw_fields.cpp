#include "logdata/scan/raw_fields.h"

#include <bit>
#include <cstring>
#include <string>

#include "logdata/scan/byte_masks.h"
#include "logdata/text_utils.h"

namespace {

constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The TAB bytes of a text, in order.
class TTabCursor {
 public:
  explicit TTabCursor(std::string_view text) : text_(text) { mask_ = BlockMask(); }

  // The next TAB, or the end of the text when none is left.
  const char* Next() {
    while (mask_ == 0) {
      block_ += bytemask::kBlock;
      if (block_ >= text_.size()) return text_.data() + text_.size();
      mask_ = BlockMask();
    }
    const std::size_t tab = block_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return text_.data() + tab;
  }

 private:
  // TABs among the 16 bytes from block_ on that lie within the text.
  std::uint32_t BlockMask() const {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    if (size - block_ >= bytemask::kBlock) return bytemask::EqualTo(data + block_, '\t');
    if (size >= bytemask::kBlock) {
      const std::size_t last = size - bytemask::kBlock;
      return bytemask::EqualTo(data + last, '\t') >> (block_ - last);
    }
    std::uint32_t mask = 0;
    for (std::size_t i = block_; i < size; ++i) {
      if (data[i] == '\t') mask |= 1u << (i - block_);
    }
    return mask;
  }

  std::string_view text_;
  std::size_t block_ = 0;  // offset of the block that mask_ covers
  std::uint32_t mask_ = 0;
};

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
  field = field.substr(0, field.find('\0'));
  constexpr std::size_t kShort = 32;
  char16_t shortText[kShort];
  std::u16string longText;
  char16_t* text = shortText;
  if (field.size() > kShort) {
    longText.resize(field.size());
    text = longText.data();
  }
  for (std::size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (byte >= 0x80) return def;
    text[i] = byte;
  }
  return StrToIntDef(std::u16string_view(text, field.size()), def);
}

std::int32_t RawActionCode(std::string_view trimmedLine) {
  TTabCursor tabs(trimmedLine);
  const char* const end = trimmedLine.data() + trimmedLine.size();
  const char* start = trimmedLine.data();
  for (int field = 0; field < 3; ++field) {
    const char* tab = tabs.Next();
    if (tab == end) return -1;
    start = tab + 1;
  }
  const char* tab = tabs.Next();
  if (tab == start) return -1;
  const std::int32_t code =
      BytesToIntDef(std::string_view(start, static_cast<std::size_t>(tab - start)), -1);
  return code < 0 ? -1 : code;
}

std::int32_t RawItemId(std::string_view trimmedLine) {
  TTabCursor tabs(trimmedLine);
  const char* const end = trimmedLine.data() + trimmedLine.size();
  const char* start = trimmedLine.data();
  for (int field = 0;; ++field) {
    const char* tab = tabs.Next();
    if (field >= 3) {
      if (tab == start) return 0;  // an empty field ends the parse
      const std::string_view text(start, static_cast<std::size_t>(tab - start));
      if (field == 3 && BytesToIntDef(text, -1) < 0) return 0;
      if (field == 9) return BytesToIntDef(text, 0);
    }
    if (tab == end) return 0;
    start = tab + 1;
  }
}
