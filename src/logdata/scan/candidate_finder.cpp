#include "logdata/scan/candidate_finder.h"

#include <bit>
#include <cstdint>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/raw_fields.h"

TCandidateFinder::TCandidateFinder(const TSearchCondition& cond1, const TSearchCondition& cond2)
    : filter_(cond1, cond2), markers_(cond1, cond2) {
  char a;
  char b;
  if (filter_.HitBytes(a, b)) masks_.ChooseHitBytes(a, b);
}

std::size_t TCandidateFinder::SkipToCandidate(TRawLines& lines, std::size_t maxLines) {
  if (markers_.Empty() && filter_.TestsBytes()) return SkipByFields(lines, maxLines);
  return lines.Skip(maxLines, markers_.NextCandidate(lines.Position()));
}

// Without markers every line is tested on its bytes: here with the TAB and
// break masks of the 128 bytes from its start, read from masks of whole
// blocks that the walk shares across lines. A line that passes, one of 128
// bytes or more, and the lines near the end of the data are left to Next and
// BytesVerdict.
std::size_t TCandidateFinder::SkipByFields(TRawLines& lines, std::size_t maxLines) {
  constexpr std::size_t kWide = bytemask::kWide;
  std::size_t count = 0;
  while (count < maxLines && !lines.AtEnd()) {
    const char* const p = lines.Position();
    if (!masks_.Covers(p)) {
      masks_.Load(p, lines.End());
      if (!masks_.Covers(p)) break;
    }
    const TBlockMasks::TWindow window = masks_.Window(p);
    std::size_t length = 0;
    if (window.breaks[0] != 0) {
      length = static_cast<std::size_t>(std::countr_zero(window.breaks[0]));
    } else if (window.breaks[1] != 0) {
      length = kWide + static_cast<std::size_t>(std::countr_zero(window.breaks[1]));
    } else {
      break;
    }
    const std::string_view line(p, length);
    const bool untrimmed = length > 0 && static_cast<unsigned char>(p[0]) > 0x20 &&
                           static_cast<unsigned char>(p[length - 1]) > 0x20;
    const std::string_view trimmed = untrimmed ? line : TrimBytes(line);
    TLineVerdict verdict;
    if (trimmed.data() == p) {
      // The TABs within the trimmed line.
      std::uint64_t tabs0 = window.tabs[0];
      std::uint64_t tabs1 = window.tabs[1];
      if (trimmed.size() < kWide) {
        tabs0 &= (std::uint64_t{1} << trimmed.size()) - 1;
        tabs1 = 0;
      } else {
        tabs1 &= (std::uint64_t{1} << (trimmed.size() - kWide)) - 1;
      }
      const std::uint64_t tabs[2] = {tabs0, tabs1};
      if (filter_.HitsMayMatch(tabs, window.hits, trimmed.size())) {
        const TMaskedFields fields(trimmed, tabs0, tabs1, filter_.LastField());
        verdict = filter_.FieldsVerdict(fields, window.hits);
      } else {
        verdict = TLineVerdict::Reject;
      }
    } else {
      verdict = filter_.BytesVerdict(trimmed);
    }
    if (verdict != TLineVerdict::Reject) {
      testedLine_ = p;
      testedVerdict_ = verdict;
      lines.KnowBreak(p + length);
      break;
    }
    lines.PassLine(p + length);
    ++count;
  }
  return count;
}

TLineVerdict TCandidateFinder::BytesVerdict(std::string_view rawLine) const {
  if (rawLine.data() == testedLine_) return testedVerdict_;
  if (!markers_.LineHoldsAll(rawLine.data() + rawLine.size())) return TLineVerdict::Reject;
  return filter_.BytesVerdict(TrimBytes(rawLine));
}
