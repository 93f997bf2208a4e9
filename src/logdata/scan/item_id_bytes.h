#pragma once
// Byte patterns that a line must hold when its field 9 reads as a chosen
// nonzero item ID: the field is either decimal digits whose value is the ID's
// magnitude (after blanks, a sign and leading zeros), or a hexadecimal prefix
// ("$", "x", "X", "0x", "0X") after a TAB, blanks or a sign.

#include <cstdint>
#include <string>

// The decimal digits of the ID's magnitude, e.g. "123" for 123 and -123.
std::string MagnitudeDigits(std::int32_t id);

// Finds where a line may hold a field 9 that reads as the ID.
class TItemIdSearcher {
 public:
  // For an ID other than 0 whose magnitude has two digits or more.
  explicit TItemIdSearcher(std::int32_t id) : digits_(MagnitudeDigits(id)) {}

  // The first position in [from, end) where the ID's digits start, or, after
  // `from`, a "$", "x" or "X" that follows a TAB, a blank, a sign or "0";
  // `end` when there is none.
  const char* Find(const char* from, const char* end) const;
  // The length of the ID's digits.
  std::size_t Size() const { return digits_.size(); }

 private:
  std::string digits_;
};

// Finds where a line may hold a field 9 that reads as an ID of one digit,
// -9 to 9 but 0. Negative, the field needs a sign after its TAB and blanks;
// positive, the digit ends the field after its TAB, blanks, a "+" and zeros;
// either may instead be hexadecimal ("$FFFFFFFF" reads as -1).
class TOneDigitIdSearcher {
 public:
  explicit TOneDigitIdSearcher(std::int32_t id) : id_(id) {}

  // The first sign, digit or prefix in (from, end) in that place; `end` when
  // there is none.
  const char* Find(const char* from, const char* end) const;
  // The pattern's one byte.
  std::size_t Size() const { return 1; }

 private:
  std::int32_t id_;
};
