#include "logdata/scan/raw_lines.h"

#include <bit>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/byte_scan.h"

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The first CR or LF in [p, end), or end.
const char* FindBreak(const char* begin, const char* p, const char* end) {
  while (static_cast<std::size_t>(end - p) >= bytemask::kBlock) {
    const std::uint32_t mask = bytemask::EitherOf(p, '\r', '\n');
    if (mask) return p + std::countr_zero(mask);
    p += bytemask::kBlock;
  }
  if (p == end) return end;
  if (static_cast<std::size_t>(end - begin) >= bytemask::kBlock) {
    // The last block of the data, read once more from its start.
    const char* last = end - bytemask::kBlock;
    const std::uint32_t mask = bytemask::EitherOf(last, '\r', '\n') >> (p - last);
    return mask ? p + std::countr_zero(mask) : end;
  }
  while (p < end && !IsBreak(*p)) ++p;
  return p;
}

}  // namespace

// Counts the lines that end in whole 64-byte blocks from pos_ on (see
// bytescan::CountLineBlocks); pos_ then moves to the start of the line after
// the last one counted.
std::size_t TRawLines::SkipBlocks(std::size_t maxLines, const char* before) {
  if (AtEnd() || before < pos_) return 0;
  const char* limit = before < end_ ? before + 1 : end_;  // breaks at or before `before`
  const bytescan::TLineBlocks blocks = bytescan::CountLineBlocks(pos_, limit, maxLines);
  if (blocks.lastBreak) MovePast(blocks.lastBreak);
  return blocks.lines;
}

TRawLines::TRawLines(const char* data, std::size_t size)
    : begin_(data), pos_(data), end_(data ? data + size : data) {
  EndAtEmptyLine();
}

const char* TRawLines::BreakOfCurrentLine() {
  if (lineEnd_ == nullptr) lineEnd_ = FindBreak(begin_, pos_, end_);
  return lineEnd_;
}

bool TRawLines::Next(std::string_view& line) {
  if (AtEnd()) return false;
  const char* lineEnd = BreakOfCurrentLine();
  line = std::string_view(pos_, static_cast<std::size_t>(lineEnd - pos_));
  MovePast(lineEnd);
  return true;
}

std::size_t TRawLines::Skip(std::size_t maxLines, const char* before) {
  std::size_t count = SkipBlocks(maxLines, before);
  while (count < maxLines && !AtEnd()) {
    const char* lineEnd = BreakOfCurrentLine();
    if (lineEnd > before) break;
    MovePast(lineEnd);
    ++count;
  }
  return count;
}
