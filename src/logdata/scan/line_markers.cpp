/*
 * Turns up to two search conditions into byte needles and uses them to jump to the next line that
 * could match. Reset comes first for each buffer, since it sets the shared end and clears the
 * stored hits. NextCandidate then refreshes the hits for a line start, and LineHoldsAll judges the
 * line from those same hits without searching again.
 */
#include "logdata/scan/line_markers.h"

#include <optional>

#include "logdata/scan/byte_scan.h"

namespace {

std::optional<TNeedle> MarkerOf(const TSearchCondition& cond) {
  if (cond.text.empty()) return std::nullopt;
  switch (CondKindInfo(cond.kind).marker) {
    case TMarkerRule::TextBytes: {
      // One byte is on nearly every line; the field tests do better.
      std::optional<TNeedle> needle = TNeedle::ForText(cond.upperText);
      if (needle && needle->Size() < 2) return std::nullopt;
      return needle;
    }
    case TMarkerRule::ItemIdDigits: return TNeedle::ForItemId(cond.itemId);
    case TMarkerRule::None: break;
  }
  return std::nullopt;
}

}  // namespace

TLineMarkers::TLineMarkers(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  for (const TSearchCondition* cond : {&cond1, &cond2}) {
    if (std::optional<TNeedle> needle = MarkerOf(*cond)) markers_.push_back({std::move(*needle)});
  }
  singleExact_ = markers_.size() == 1 && !markers_[0].needle.ExactBytes().empty();
}

void TLineMarkers::Reset(const char* end) {
  end_ = end;
  for (TMarker& marker : markers_) marker.hit = nullptr;
}

const char* TLineMarkers::NextCandidate(const char* lineStart) {
  const char* latest = lineStart;
  for (TMarker& marker : markers_) {
    // A hit at or past the line start is still the next occurrence, so it is kept; only one that
    // fell behind is searched for again.
    if (marker.hit == nullptr || marker.hit < lineStart) {
      marker.hit = marker.needle.Find(lineStart, end_);
    }
    if (marker.hit > latest) latest = marker.hit;
  }
  return latest;
}

bool TLineMarkers::LineHoldsAll(const char* lineEnd) const {
  for (const TMarker& marker : markers_) {
    // NextCandidate left no hit before the line start, so only the upper bound needs a test; a
    // marker that was not found has its hit at the end of the data and fails here.
    if (marker.hit >= lineEnd) return false;
  }
  return true;
}

std::size_t TLineMarkers::PassToCandidate(TRawLines& lines, std::size_t maxLines,
                                          bool& atCandidate) {
  atCandidate = false;
  if (!singleExact_ || lines.AtEnd()) return 0;
  TMarker& marker = markers_[0];
  const char* const start = lines.Position();
  // A hit already found ahead, of a line not reached yet, is reached by Skip.
  if (marker.hit != nullptr && marker.hit >= start) return 0;
  const bytescan::TBytesAhead ahead =
      bytescan::FindBytesCountingLines(start, end_, marker.needle.ExactBytes(), maxLines);
  if (ahead.passed.lastBreak) lines.PassLine(ahead.passed.lastBreak);
  marker.hit = ahead.hit;
  if (ahead.hit) {
    atCandidate = true;
    // Must follow PassLine, which clears the known break.
    if (ahead.hitLineBreak) lines.KnowBreak(ahead.hitLineBreak);
  }
  return ahead.passed.lines;
}
