#pragma once
// Byte patterns that every line a run can accept holds, found ahead of the
// line walk over a file's bytes, so that the lines before the next line
// holding all of them are passed over unread: one TNeedle for each condition
// whose kind has a marker rule (see CondKindInfo) and whose text gives one of
// two bytes or more.
// No pattern holds a CR or LF byte, so each occurrence lies inside one line.

#include <vector>

#include "logdata/conditions.h"
#include "logdata/scan/needle.h"
#include "logdata/scan/raw_lines.h"

class TLineMarkers {
 public:
  TLineMarkers(const TSearchCondition& cond1, const TSearchCondition& cond2);

  bool Empty() const { return markers_.empty(); }
  // Starts on new bytes, which end at `end`.
  void Reset(const char* end);
  // For the line that starts at `lineStart` (rising from call to call): a
  // position such that no line that ends before it holds every marker. It is
  // `lineStart` itself when there are no markers.
  const char* NextCandidate(const char* lineStart);
  // With one exact marker: passes over up to `maxLines` lines before the next
  // one that holds it, searching and counting in one pass; returns the count
  // passed over. `atCandidate` tells whether the next line holds the marker;
  // when false, NextCandidate and TRawLines::Skip take over from there.
  // Passes over none with other markers.
  std::size_t PassToCandidate(TRawLines& lines, std::size_t maxLines, bool& atCandidate);
  // Whether the line that starts at the latest `lineStart` and ends at
  // `lineEnd` holds every marker.
  bool LineHoldsAll(const char* lineEnd) const;

 private:
  struct TMarker {
    TNeedle needle;
    const char* hit = nullptr;  // next occurrence; null until searched in these bytes
  };

  std::vector<TMarker> markers_;
  bool singleExact_ = false;  // one marker, of exact bytes
  const char* end_ = nullptr;
};
