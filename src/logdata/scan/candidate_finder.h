#pragma once
// The run's pre-tests of a file's lines, built once per run from its two
// conditions and the checked actions (g_CmdList). It passes over lines that
// cannot hold every marker, then tells of each remaining line whether it may
// match (a candidate, parsed and tested in full) or cannot (skipped). A line
// it rules out is one that ParseLogLine and AcceptLogData would reject.

#include <cstddef>
#include <string_view>

#include "logdata/conditions.h"
#include "logdata/scan/action_code_marks.h"
#include "logdata/scan/batch_lines.h"
#include "logdata/scan/block_masks.h"
#include "logdata/scan/line_filter.h"
#include "logdata/scan/line_markers.h"
#include "logdata/scan/raw_lines.h"

// Takes the lines that a walk accepts on their bytes, in their order.
class IAcceptedLineTaker {
 public:
  // The line's bytes without its break.
  virtual void TakeAccepted(std::string_view rawLine) = 0;

 protected:
  ~IAcceptedLineTaker() = default;
};

class TCandidateFinder {
 public:
  TCandidateFinder(const TSearchCondition& cond1, const TSearchCondition& cond2);

  // Starts on the lines of new bytes.
  void Reset(const TRawLines& lines) {
    markers_.Reset(lines.End());
    dataEnd_ = lines.End();
    masks_.Clear();
    codeMarks_.Clear();
    batchBase_ = nullptr;
    testedLine_ = nullptr;
    candidateLine_ = nullptr;
  }
  // Passes over up to `maxLines` lines before the next one that may hold
  // every marker; returns the count passed over (0: the next line is a
  // candidate for the tests below). With `accepted`, the walk decides the
  // lines it reaches on their bytes: those rejected and those accepted count
  // as passed over, the accepted ones going to `accepted`, unless
  // g_boStopQuery is set: the walk then stops before such a line.
  std::size_t SkipToCandidate(TRawLines& lines, std::size_t maxLines,
                              IAcceptedLineTaker* accepted = nullptr);
  // Whether the next line of `lines` is one the last SkipToCandidate
  // stopped before because it may match: the next call would pass over none.
  bool StoppedAt(const TRawLines& lines) const {
    return lines.Position() == testedLine_ || lines.Position() == candidateLine_;
  }
  // What the bytes of the line just taken from the lines passed to
  // SkipToCandidate (without its break) tell of its acceptance.
  TLineVerdict BytesVerdict(std::string_view rawLine) const;
  // Whether the decoded, trimmed line may match.
  bool TextMayMatch(std::u16string_view trimmedLine) const {
    return filter_.TextCanMatch(trimmedLine);
  }

 private:
  std::size_t SkipByFields(TRawLines& lines, std::size_t maxLines, IAcceptedLineTaker* accepted);
  // Whether a walk goes on past `line`, whose bytes gave `verdict`: it is
  // rejected, or accepted and taken by `accepted` (no stop seen). Otherwise
  // the line is the one the walk stops before, its verdict kept.
  bool PassesOver(std::string_view line, TLineVerdict verdict, IAcceptedLineTaker* accepted);
  // Passes over the lines before the next one that may hold every marker.
  std::size_t SkipByMarkers(TRawLines& lines, std::size_t maxLines);
  std::size_t SkipByActionCode(TRawLines& lines, std::size_t maxLines, bool& stopped);
  std::size_t SkipByCodeMarks(TRawLines& lines, std::size_t maxLines, bool& stopped);
  std::size_t SkipByNonzeroItemId(TRawLines& lines, std::size_t maxLines);
  bool BatchHolds(const char* p);
  bool BatchFrom(const TRawLines& lines);

  TLineFilter filter_;
  TLineMarkers markers_;
  TBlockMasks masks_;           // of the bytes ahead, for SkipByFields
  bool byActionCode_ = false;   // SkipByActionCode may be used
  TActionCodeMarks codeMarks_;  // for SkipByCodeMarks
  bool byCodeMarks_ = false;    // SkipByCodeMarks may be used
  bool byZeroItemId_ = false;   // SkipByNonzeroItemId may be used
  TBatchLines batch_;           // of masks_ when they start at batchBase_
  const char* batchBase_ = nullptr;
  std::size_t batchNext_ = 0;         // the line of batch_ that SkipByActionCode is to take next
  const char* testedLine_ = nullptr;  // start of a line a walk tested and did not reject
  TLineVerdict testedVerdict_ = TLineVerdict::Unsure;  // its verdict
  const char* candidateLine_ = nullptr;  // start of a line the one marker's search stopped at
  const char* dataEnd_ = nullptr;        // of the lines given to Reset
};
