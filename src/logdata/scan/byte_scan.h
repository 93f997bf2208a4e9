#pragma once
// Scans over large byte buffers, 64 bytes at a step; on AVX2 when
// platform::UseAvx2().

#include <cstddef>
#include <string_view>

namespace bytescan {

struct TLineBlocks {
  std::size_t lines = 0;            // breaks counted
  const char* lastBreak = nullptr;  // start of the last break counted; null when none
};

// Counts the line breaks (CR, LF, CR LF) in whole 64-byte blocks from `p`, a
// line start, on: as long as the blocks end at or before `limit`, hold no more
// than `maxLines` breaks in all and hold no break right after another (an
// empty line).
TLineBlocks CountLineBlocks(const char* p, const char* limit, std::size_t maxLines);

struct TBytesAhead {
  TLineBlocks passed;         // the lines before `hit`, or before where the search stopped
  const char* hit = nullptr;  // the first occurrence; null when the search stopped before it
  const char* hitLineBreak = nullptr;  // the break of the line of `hit`, when seen; else null
};

// FindBytes and CountLineBlocks in one pass from `p`, a line start: the
// first occurrence of `needle` (2 bytes or more) in the whole 64-byte blocks
// it passes, and the breaks before it. It stops without a hit before a block
// that holds an empty line, would take the count past `maxLines`, or lies
// too near `end` for an occurrence to be searched; and where comparing
// candidates in full would cost more than linear time.
TBytesAhead FindBytesCountingLines(const char* p, const char* end, std::string_view needle,
                                   std::size_t maxLines);

// Start of the first occurrence of `needle` (2 bytes or more) that lies
// wholly in [from, end); `end` when there is none.
const char* FindBytes(const char* from, const char* end, std::string_view needle);

// The first position in [from, end) where a whole occurrence of `needle` (2
// bytes or more) starts or whose byte is `a`, `b` or `c`; `end` when none.
const char* FindBytesOrAnyOf(const char* from, const char* end, std::string_view needle, char a,
                             char b, char c);

// Where a field that reads as an ID of one digit may hold it: the first
// position in (from, end) whose byte is `mark` in its place or a "$", "x" or
// "X" after a TAB, a blank, a sign or "0". `mark` is "-" for a negative ID,
// in its place after a TAB or a blank; else the digit, after a TAB, a blank,
// "+" or "0" and before a byte at or below 0x20 or the end. `end` when there
// is none. Reads the byte at `from`.
const char* FindOneDigitIdMark(const char* from, const char* end, char mark);

}  // namespace bytescan
