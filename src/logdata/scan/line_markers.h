#pragma once
// Byte patterns that every line a run can accept holds, found ahead of the
// line walk over one file's bytes, so that the lines before the next line
// holding all of them are passed over unread. A containment condition whose
// text has exact code page 936 bytes (see NeedleBytes) gives those bytes, or
// when its longest such run is short, bytes with ASCII letters of either case
// (see FoldedNeedleBytes); a
// nonzero item ID of two digits or more gives its digits or else a
// hexadecimal prefix (see TItemIdSearcher).
// No pattern holds a CR or LF byte, so each occurrence lies inside one line.

#include <optional>
#include <vector>

#include "logdata/scan/byte_search.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/conditions.h"
#include "logdata/scan/item_id_bytes.h"

class TLineMarkers {
 public:
  TLineMarkers(const TSearchCondition& cond1, const TSearchCondition& cond2);

  // Starts on a new file's bytes, which end at `end`.
  void Reset(const char* end);
  // For the line that starts at `lineStart` (rising from call to call): a
  // position such that no line that ends before it holds every marker. It is
  // `lineStart` itself when there are no markers.
  const char* NextCandidate(const char* lineStart);
  // Whether the line that starts at the latest `lineStart` and ends at
  // `lineEnd` holds every marker.
  bool LineHoldsAll(const char* lineEnd) const;

 private:
  struct TMarker {
    TByteSearcher bytes;
    std::optional<TItemIdSearcher> itemId;  // searched instead of `bytes` when set
    std::optional<TFoldedByteSearcher> folded;  // likewise
    const char* hit = nullptr;              // next occurrence; null until searched in this file
  };

  std::vector<TMarker> markers_;
  const char* end_ = nullptr;
};
