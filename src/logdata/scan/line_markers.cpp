#include "logdata/scan/line_markers.h"

#include <string>

#include "logdata/scan/item_id_bytes.h"
#include "logdata/scan/needle_bytes.h"

TLineMarkers::TLineMarkers(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  for (const TSearchCondition* cond : {&cond1, &cond2}) {
    if (cond->text.empty()) continue;
    switch (cond->kind) {
      case ckCharName:
      case ckItemName:
      case ckObjectName:
      case ckMapName: {
        std::string bytes = NeedleBytes(cond->upperText);
        TFoldedNeedle folded = FoldedNeedleBytes(cond->upperText);
        // The exact search is the faster one; letters of either case are
        // searched for only when they make a much longer needle.
        if (bytes.size() < 4 && folded.bytes.size() > bytes.size()) {
          markers_.push_back({TByteSearcher(), std::nullopt, TFoldedByteSearcher(std::move(folded))});
        } else if (!bytes.empty()) {
          markers_.push_back({TByteSearcher(bytes), std::nullopt, std::nullopt});
        }
        break;
      }
      case ckItemId:
        // A line that gives no item ID gives 0, so 0 has no marker; one digit
        // is too common to be worth one.
        if (cond->itemId <= -10 || cond->itemId >= 10) {
          markers_.push_back({TByteSearcher(), TItemIdSearcher(cond->itemId), std::nullopt});
        }
        break;
      default: break;
    }
  }
}

void TLineMarkers::Reset(const char* end) {
  end_ = end;
  for (TMarker& marker : markers_) marker.hit = nullptr;
}

const char* TLineMarkers::NextCandidate(const char* lineStart) {
  const char* latest = lineStart;
  for (TMarker& marker : markers_) {
    if (marker.hit == nullptr || marker.hit < lineStart) {
      marker.hit = marker.itemId   ? marker.itemId->Find(lineStart, end_)
                   : marker.folded ? marker.folded->Find(lineStart, end_)
                                   : marker.bytes.Find(lineStart, end_);
    }
    if (marker.hit > latest) latest = marker.hit;
  }
  return latest;
}

bool TLineMarkers::LineHoldsAll(const char* lineEnd) const {
  for (const TMarker& marker : markers_) {
    if (marker.hit >= lineEnd) return false;
  }
  return true;
}
