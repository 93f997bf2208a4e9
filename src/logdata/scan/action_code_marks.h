#pragma once
// Marks of the lines whose field 3 may read as a checked action code, found
// over 64-byte blocks at once, so that the lines between them are passed over
// without being visited one by one.
//
// A field 3 that reads as a code of two or three digits follows a TAB and is
// either those digits followed by a byte at or below 0x20 (a TAB, a NUL, a
// trimmed blank, the line's break), or starts with a blank, a sign, "$", "x",
// "X", or "0" and a digit or "x". A mark is set at every TAB followed by
// either form (and by a few more bytes); a line with no mark cannot give a
// checked code, whichever of its fields the parse takes as field 3.

#include <array>
#include <cstddef>
#include <cstdint>

class TActionCodeMarks {
 public:
  static constexpr std::size_t kBlocks = 64;
  static constexpr std::size_t kMaxGroups = 4;  // two of each length
  static constexpr std::size_t kTabledCodes = 1000;

  // From the checked codes, `checked[c]` for c below kTabledCodes, when no
  // code from kTabledCodes on is checked. Usable() is false when a checked
  // code has one digit or the codes fall in more than two groups of three
  // digits or of two digits, each of the same digits but the last.
  explicit TActionCodeMarks(const std::array<bool, kTabledCodes>& checked);
  bool Usable() const { return groups_.threeDigits + groups_.twoDigits > 0; }

  // The masks of the 64-byte blocks from `from` on, as many whole ones as lie
  // before `end` with 8 bytes to spare, up to kBlocks.
  void Load(const char* from, const char* end);
  // Starts on new bytes: nothing is covered.
  void Clear() { limit_ = 0; }

  const char* Base() const { return base_; }
  // The lines whose break lies before this offset from Base() are covered:
  // their marks and line ends are known, and so are the two bytes after
  // their break.
  std::size_t Limit() const { return limit_; }
  // Whether `p` lies in the covered bytes.
  bool Holds(const char* p) const {
    return p >= base_ && static_cast<std::size_t>(p - base_) < limit_;
  }
  // A break byte that is not the first of its run and not the LF of a
  // CR LF lies in the blocks: an empty line, which ends the data.
  bool HasEmptyLine() const { return emptyLine_; }

  // The first mark in [from, to) (to at most Limit()), or `to`.
  std::size_t NextMark(std::size_t from, std::size_t to) const;
  // The first line end (the first break byte of a line) in [from, to), or `to`.
  std::size_t NextEnd(std::size_t from, std::size_t to) const { return NextBit(ends_, from, to); }
  // How many lines end in [from, to).
  std::size_t CountEnds(std::size_t from, std::size_t to) const;
  // The last line end before `at`; one must lie before it.
  std::size_t LastEndBefore(std::size_t at) const;
  // Where the `n`-th line end from `from` on lies (n from 1, at most
  // CountEnds(from, Limit())).
  std::size_t NthEnd(std::size_t from, std::size_t n) const;

  // Codes of two or three digits that share the digits before their last:
  // `lead` (the first of two-digit codes), and the last digits, as a table
  // of 16 bytes: '0' + d at d for each, 0xFF elsewhere.
  struct TGroup {
    char lead[2];
    alignas(16) char lastDigits[16];
  };
  // The groups of three-digit codes, then those of two-digit codes.
  struct TGroups {
    TGroup groups[kMaxGroups];
    std::size_t threeDigits = 0;
    std::size_t twoDigits = 0;
  };

 private:
  static std::size_t NextBit(const std::uint64_t* words, std::size_t from, std::size_t to);
  // The line ends before `at`, from the block's start on.
  std::size_t EndsBefore(std::size_t at) const;

  TGroups groups_;
  const char* base_ = nullptr;
  std::size_t limit_ = 0;
  bool emptyLine_ = false;
  std::uint64_t marks_[kBlocks];
  std::uint64_t marked_ = 0;  // bit i: marks_[i] is not 0
  std::uint64_t ends_[kBlocks];
  std::uint32_t endsBefore_[kBlocks + 1];  // the line ends in the blocks before each
};
