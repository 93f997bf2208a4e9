#include "logdata/scan/candidate_finder.h"

#include <bit>
#include <cstdint>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/raw_fields.h"

TCandidateFinder::TCandidateFinder(const TSearchCondition& cond1, const TSearchCondition& cond2)
    : filter_(cond1, cond2), markers_(cond1, cond2) {}

std::size_t TCandidateFinder::SkipToCandidate(TRawLines& lines, std::size_t maxLines) {
  if (markers_.Empty() && filter_.TestsBytes()) return SkipByFields(lines, maxLines);
  return lines.Skip(maxLines, markers_.NextCandidate(lines.Position()));
}

// Without markers every line is tested on its bytes: here in one pass over
// the 128 bytes from its start, which find its break and its first TABs. A
// line that passes, one longer than that, and the lines near the end of the
// data are left to Next and BytesMayMatch.
std::size_t TCandidateFinder::SkipByFields(TRawLines& lines, std::size_t maxLines) {
  constexpr std::size_t kWindow = 2 * bytemask::kWide;
  std::size_t count = 0;
  while (count < maxLines && !lines.AtEnd()) {
    const char* const p = lines.Position();
    if (static_cast<std::size_t>(lines.End() - p) < kWindow) break;
    std::size_t length = 0;
    if (const std::uint64_t breaks = bytemask::WideEitherOf(p, '\r', '\n')) {
      length = static_cast<std::size_t>(std::countr_zero(breaks));
    } else if (const std::uint64_t later =
                   bytemask::WideEitherOf(p + bytemask::kWide, '\r', '\n')) {
      length = bytemask::kWide + static_cast<std::size_t>(std::countr_zero(later));
    } else {
      break;
    }
    const std::string_view trimmed = TrimBytes(std::string_view(p, length));
    bool mayMatch;
    if (trimmed.data() == p) {
      std::uint64_t tabs = bytemask::WideEqualTo(p, '\t');
      if (trimmed.size() < bytemask::kWide) tabs &= (std::uint64_t{1} << trimmed.size()) - 1;
      TLineFields fields(trimmed, tabs);
      mayMatch = filter_.FieldsCanMatch(fields);
    } else {
      mayMatch = filter_.BytesCanMatch(trimmed);
    }
    if (mayMatch) {
      testedLine_ = p;
      break;
    }
    lines.PassLine(p + length);
    ++count;
  }
  return count;
}

bool TCandidateFinder::BytesMayMatch(std::string_view rawLine) const {
  if (rawLine.data() == testedLine_) return true;
  return markers_.LineHoldsAll(rawLine.data() + rawLine.size()) &&
         filter_.BytesCanMatch(TrimBytes(rawLine));
}
