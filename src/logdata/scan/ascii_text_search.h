#pragma once
// A containment test decided on a field's code page 936 bytes, for an
// upper-cased text of printable ASCII and of units with one byte form among
// all the units that upper-case to them (HasExactBytes: the Chinese
// characters among others). Only single ASCII bytes decode to ASCII units,
// and no unit decoded from a byte of 0x80 or more, nor from a pair,
// upper-cases to an ASCII unit; so the upper-cased record text holds the text
// exactly when, before the field's first NUL, its bytes hold the text's bytes
// (its ASCII letters in either case) starting at a character start: a byte
// after an even run of lead bytes (0x81-0xFE), or one that no lead byte takes
// as its trail. Each byte form is a whole character, so the characters from
// that start on are the text's.

#include <optional>
#include <string>
#include <string_view>

class TAsciiTextSearch {
 public:
  // None unless `upperText` is non-empty and each of its units is printable
  // ASCII other than a small letter, or has exact bytes.
  static std::optional<TAsciiTextSearch> ForText(std::u16string_view upperText);

  // Whether the record text read from a field with bytes `field` holds the
  // text once upper-cased.
  // `from`: none of the field's bytes before it is either first byte.
  bool FieldHolds(std::string_view field, std::size_t from = 0) const;
  // The text's first byte in either case: a field without either cannot hold it.
  char FirstByte() const { return first_; }
  char OtherFirstByte() const { return firstOther_; }
  std::size_t Length() const { return upper_.size(); }

 private:
  TAsciiTextSearch(std::string bytes, std::string fold);
  // Whether the text's bytes match the field's from `p` on (room for them known).
  bool MatchesAt(const char* p) const;

  std::string upper_;  // the text's bytes, ASCII letters as capitals
  std::string fold_;   // 0x20 where a byte is an ASCII capital that matches either case
  char first_;         // the text's first byte
  char firstOther_;    // its small letter, or itself
};
