/*
 * Skips ahead in raw bytes to where a line meeting both conditions could be. The constructor makes
 * a marker for each condition that gives bytes to look for. Reset must come before a walk, and
 * NextCandidate before LineHoldsAll, which reads the positions stored by it. With no markers,
 * every line remains a candidate.
 */
#include "query/line_markers.h"

#include <string>

#include "logdata/item_id_bytes.h"
#include "logdata/needle_bytes.h"

TLineMarkers::TLineMarkers(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  for (const TSearchCondition* cond : {&cond1, &cond2}) {
    if (cond->text.empty()) continue;
    TMarker marker;
    switch (cond->kind) {
      case ckCharName:
      case ckItemName:
      case ckObjectName:
      case ckMapName: {
        const std::string bytes = NeedleBytes(cond->upperText);
        if (!bytes.empty()) marker.anyOf.push_back({TByteSearcher(bytes)});
        break;
      }
      case ckItemId:
        // A line that gives no item ID gives 0, so 0 has no marker.
        if (cond->itemId != 0) {
          marker.anyOf.push_back({TByteSearcher(MagnitudeDigits(cond->itemId))});
          marker.anyOf.push_back({TByteSearcher(), true});
        }
        break;
      default: break;
    }
    if (!marker.anyOf.empty()) markers_.push_back(std::move(marker));
  }
}

void TLineMarkers::Reset(const char* end) {
  end_ = end;
  for (TMarker& marker : markers_) {
    marker.next = nullptr;
    for (TStream& stream : marker.anyOf) stream.hit = nullptr;
  }
}

const char* TLineMarkers::NextCandidate(const char* lineStart) {
  const char* latest = lineStart;
  for (TMarker& marker : markers_) {
    // A hit not yet passed is still the first one from lineStart on, so it is reused without
    // searching. This needs lineStart to move only forward between resets.
    if (marker.next != nullptr && marker.next >= lineStart) {
      if (marker.next > latest) latest = marker.next;
      continue;
    }
    const char* earliest = end_;
    for (TStream& stream : marker.anyOf) {
      if (stream.hit == nullptr || stream.hit < lineStart) {
        stream.hit = stream.hexPrefix ? FindHexPrefix(lineStart, end_)
                                      : stream.bytes.Find(lineStart, end_);
      }
      if (stream.hit < earliest) earliest = stream.hit;
    }
    marker.next = earliest;
    if (earliest > latest) latest = earliest;
  }
  // The furthest marker decides: with first hits at 120 and 300 the result is 300, as a line
  // ending before that lacks the second marker.
  return latest;
}

bool TLineMarkers::LineHoldsAll(const char* lineEnd) const {
  for (const TMarker& marker : markers_) {
    if (marker.next >= lineEnd) return false;
  }
  return true;
}
