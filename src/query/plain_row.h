#pragma once
// A row's fields read straight from its code page 936 bytes when the row is
// plain, so that its row line is written without parsing: fields 3 to 12
// present, not empty and without NUL, and fields 3, 5, 6 and 9 plain
// decimal digits up to 2147483647. Read from a stored line, from a line as
// read, or from the bytes where a line starts, its break found on the way.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "query/log_data_list.h"

namespace plainrow {

inline constexpr int kFields = 10;
// Fields 3 to 12 by their places in TPlainRow::ends (kDate: TPlainRow::date).
inline constexpr int kAct = 0, kMap = 1, kX = 2, kY = 3, kObject = 4, kItem = 5, kCount = 6,
                     kS11 = 7, kOther = 8, kDate = 9;

// Bits first to end - 1, for end below 64.
inline std::uint64_t BitRange(std::size_t first, std::size_t end) {
  return (std::uint64_t{1} << end) - (std::uint64_t{1} << first);
}

}  // namespace plainrow

// Fields 3 to 12 of a row, in code page 936: fields 3 to 11 with their TABs
// as the stored head holds them, field 12 apart (from the head or the tail).
// Nothing is zeroed when one is made: the readers set what it holds.
struct TPlainRow {
  TPlainRow() {}
  std::int32_t nAct;
  bool ascii;      // no byte of the fields at or above 0x80
  bool dateAscii;  // no byte of field 12 at or above 0x80
  bool shortHead;  // the TABs lie in the head's first 64 bytes, whose bytes at
                   // or above 0x80 are the bits of headHigh
  std::uint64_t headHigh;
  const char* head;
  std::uint32_t ends[9];  // the places in head of the TABs after fields 3 to 11
  std::string_view date;
};

// Field k (kAct to kOther) of the row: its place in the head.
inline std::size_t FieldStart(const TPlainRow& row, int k) {
  return k == 0 ? 0 : row.ends[k - 1] + 1;
}
inline std::string_view Field(const TPlainRow& row, int k) {
  const std::size_t start = FieldStart(row, k);
  return std::string_view(row.head + start, row.ends[k] - start);
}

// Field 12 of the row read before, when it was plain.
struct TPlainDate {
  std::string_view bytes;
  bool ascii = false;
};

// The row of a stored line; a line that shares the date of the row before
// (`last`) takes it from there. False when the row is not plain.
bool ReadPlainRow(const TStoredLine& line, const TPlainDate& last, TPlainRow& row);
// The row of a log line as read: its bytes without the break, with
// kStoredLinePadding readable bytes after them.
bool ReadLinePlainRow(std::string_view line, TPlainRow& row);

// The bytes ReadNextLinePlainRow reads from a line's start.
inline constexpr std::size_t kNextLineBytes = 128;
enum class TNextLineRead {
  kPlain,     // the row read
  kNotPlain,  // no plain row
  kNoBreak,   // no break among the bytes read, or no vector code to find it
};
// The row of the line that starts at `p`, of data that holds at least
// kNextLineBytes bytes from there, as ReadLinePlainRow reads it: `n` is set
// to the place of its break (the first CR or LF) unless kNoBreak.
TNextLineRead ReadNextLinePlainRow(const char* p, TPlainRow& row, std::size_t& n);
