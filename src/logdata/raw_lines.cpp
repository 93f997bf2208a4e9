#include "logdata/raw_lines.h"

#include <bit>

#include "logdata/byte_masks.h"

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

// std::popcount without a processor instruction for it is a library call.
int BitCount(std::uint64_t m) {
  m = m - ((m >> 1) & 0x5555555555555555u);
  m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((m * 0x0101010101010101u) >> 56);
}

// Masks of the CR and the LF bytes among the 64 bytes from `p` on.
struct TBreakMasks {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
};

TBreakMasks BreakMasks(const char* p) {
  TBreakMasks masks;
  for (int k = 0; k < 4; ++k) {
    const char* block = p + k * bytemask::kBlock;
    masks.cr |= static_cast<std::uint64_t>(bytemask::EqualTo(block, '\r')) << (16 * k);
    masks.lf |= static_cast<std::uint64_t>(bytemask::EqualTo(block, '\n')) << (16 * k);
  }
  return masks;
}

}  // namespace

// Counts the lines that end in whole 64-byte blocks from pos_ on, as long as
// the blocks end at or before `before` and hold no more than `maxLines` lines
// in all, and stops short of a block holding an empty line; pos_ then moves to
// the start of the line after the last one counted.
std::size_t TRawLines::SkipBlocks(std::size_t maxLines, const char* before) {
  constexpr std::size_t kWide = 64;
  if (AtEnd() || before < pos_) return 0;
  const char* limit = before < end_ ? before + 1 : end_;  // breaks at or before `before`
  const char* p = pos_;
  const char* lastBreak = nullptr;
  std::size_t count = 0;
  bool carryCr = false;     // the byte before p is a CR of a counted break
  bool carryBreak = false;  // ... a CR or LF of a counted break
  while (static_cast<std::size_t>(limit - p) >= kWide) {
    const TBreakMasks masks = BreakMasks(p);
    const std::uint64_t afterCr = masks.cr << 1 | static_cast<std::uint64_t>(carryCr);
    const std::uint64_t afterBreak =
        (masks.cr | masks.lf) << 1 | static_cast<std::uint64_t>(carryBreak);
    // A break starts at every CR and at every LF that does not follow a CR.
    const std::uint64_t starts = masks.cr | (masks.lf & ~afterCr);
    // A break right after another one ends an empty line.
    if (starts & afterBreak) break;
    const auto lines = static_cast<std::size_t>(BitCount(starts));
    if (count + lines > maxLines) break;
    count += lines;
    if (starts) lastBreak = p + (63 - std::countl_zero(starts));
    carryCr = masks.cr >> 63;
    carryBreak = (masks.cr | masks.lf) >> 63;
    p += kWide;
  }
  if (lastBreak) MovePast(lastBreak);
  return count;
}

TRawLines::TRawLines(const char* data, std::size_t size)
    : begin_(data), pos_(data), end_(data ? data + size : data) {
  if (pos_ != end_ && IsBreak(*pos_)) pos_ = end_;  // the first line is empty
}

const char* TRawLines::BreakOfCurrentLine() {
  if (lineEnd_ == nullptr) lineEnd_ = FindBreak(begin_, pos_, end_);
  return lineEnd_;
}

void TRawLines::MovePast(const char* lineEnd) {
  lineEnd_ = nullptr;
  if (lineEnd == end_) {
    pos_ = end_;
    return;
  }
  const bool crLf = *lineEnd == '\r' && lineEnd + 1 < end_ && lineEnd[1] == '\n';
  pos_ = lineEnd + (crLf ? 2 : 1);
  if (pos_ != end_ && IsBreak(*pos_)) pos_ = end_;  // an empty line ends the data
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
