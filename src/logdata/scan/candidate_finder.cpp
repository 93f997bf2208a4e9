#include "logdata/scan/candidate_finder.h"

#include "logdata/scan/raw_fields.h"

TCandidateFinder::TCandidateFinder(const TSearchCondition& cond1, const TSearchCondition& cond2)
    : filter_(cond1, cond2), markers_(cond1, cond2) {}

std::size_t TCandidateFinder::SkipToCandidate(TRawLines& lines, std::size_t maxLines) {
  return lines.Skip(maxLines, markers_.NextCandidate(lines.Position()));
}

bool TCandidateFinder::BytesMayMatch(std::string_view rawLine) const {
  return markers_.LineHoldsAll(rawLine.data() + rawLine.size()) &&
         filter_.BytesCanMatch(TrimBytes(rawLine));
}
