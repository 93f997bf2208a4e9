#include "logdata/scan/raw_lines.h"

#include <bit>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/byte_scan.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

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

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE

// The same, 32 bytes at a step while they lie before `end`.
LQ_NOINLINE const char* Avx2FindBreak(const char* begin, const char* p, const char* end) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  while (end - p >= 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_cmpeq_epi8(bytes, lf))));
    if (mask) return p + std::countr_zero(mask);
    p += 32;
  }
  return FindBreak(begin, p, end);
}

LQ_END_AVX2_CODE
#endif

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
  if (lineEnd_ == nullptr) {
#if LQ_AVX2_CODE
    lineEnd_ =
        platform::UseAvx2() ? Avx2FindBreak(begin_, pos_, end_) : FindBreak(begin_, pos_, end_);
#else
    lineEnd_ = FindBreak(begin_, pos_, end_);
#endif
  }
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
