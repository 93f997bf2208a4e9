#include "logdata/scan/candidate_finder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "logdata/actions.h"
#include "logdata/scan/byte_masks.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/stop_flag.h"
#include "platform/compiler.h"

namespace {

// The checked codes for TActionCodeMarks: none when a code beyond the table is
// checked.
std::array<bool, TActionCodeMarks::kTabledCodes> MarkableCodes(const TLineFilter& filter) {
  static_assert(TActionCodeMarks::kTabledCodes == TLineFilter::kTabledCodes);
  for (const TCmd& entry : g_CmdList) {
    if (entry.Check && entry.Cmd >= static_cast<std::int32_t>(TLineFilter::kTabledCodes)) return {};
  }
  return filter.CheckedCodes();
}

enum class TCodeTest { Unchecked, Checked, Undecided };

// The action code of a line of the walk's bytes, when field 3 is one to three
// digits within the first 64 bytes of a line that starts with no blank.
// `tabs`: the line's TABs among its first 64 bytes. A field of digits reads
// as their value; the others are left to the field walk. Trimming the line's
// end leaves such a field as it is: the blanks cut off come after its digits.
inline TCodeTest ActionCodeOnBytes(const TLineFilter& filter, const char* line, std::size_t length,
                                   std::uint64_t tabs) {
  constexpr TCodeTest kUndecided = TCodeTest::Undecided;
  if (static_cast<unsigned char>(line[0]) <= 0x20) return kUndecided;
  if (length < 64) tabs &= (std::uint64_t{1} << length) - 1;
  tabs &= tabs - 1;
  tabs &= tabs - 1;
  const auto start = static_cast<std::size_t>(std::countr_zero(tabs)) + 1;  // after TAB 3
  tabs &= tabs - 1;
  if (tabs == 0) return kUndecided;
  const auto end = static_cast<std::size_t>(std::countr_zero(tabs));
  const std::size_t n = end - start;
  if (n - 1 >= 3) return kUndecided;
  // The four bytes before the field's end, which starts three bytes or more
  // into the line; the field's are the high ones.
  std::uint32_t x;
  std::memcpy(&x, line + end - 4, 4);
  const std::int64_t code = HighDigitsValue(std::uint64_t{x} << 32, n);
  if (code < 0) return kUndecided;
  return filter.CodeChecked(static_cast<std::uint32_t>(code)) ? TCodeTest::Checked
                                                              : TCodeTest::Unchecked;
}

// Whether a line of the walk's bytes, 16 to 127 bytes long and its own
// trimmed line, reads a nonzero item ID; false as well when the plain forms
// below do not tell. `tabs0`, `tabs1`: its TABs (none past its end). Field 3
// of one to eight digits that ends eight bytes or more into the line reads
// as an action code; fields 4 to 8, within the 64 bytes after it, are not
// empty when no two TABs between them touch; a field 9 of one to ten
// digits, the first 1-9, within the 32-bit range reads as a nonzero ID.
// Each digit field is read by one or two loads of the eight bytes before its
// end.
inline bool ReadsNonzeroItemId(const char* line, std::size_t length, std::uint64_t tabs0,
                               std::uint64_t tabs1) {
  // The TABs after fields 2 and 3 lie in the first word.
  std::uint64_t t = tabs0 & (tabs0 - 1);
  t &= t - 1;
  const std::size_t tab2 = platform::CountTrailingZeros(t | std::uint64_t{1} << 63);
  t &= t - 1;
  if (t == 0) return false;
  const std::size_t tab3 = platform::CountTrailingZeros(t);
  const std::size_t n3 = tab3 - tab2 - 1;
  if (n3 - 1 >= 8 || tab3 < 8) return false;
  std::uint64_t x;
  std::memcpy(&x, line + tab3 - 8, 8);
  if (HighDigitsValue(x, n3) < 0) return false;
  // The TABs of the 64 bytes after TAB 3 (bit i for byte tab3 + 1 + i),
  // where TABs 4 to 8 and the one after field 9 are looked for.
  const std::uint64_t w = (tabs0 >> tab3 >> 1) | (tabs1 << (63 - tab3));
  std::uint64_t u = w;
  for (int k = 0; k < 4; ++k) u &= u - 1;
  if (u == 0) return false;
  const std::size_t tab8 = platform::CountTrailingZeros(u);  // from tab3 + 1
  // Fields 4 to 8 are not empty: no TAB right after TAB 3 or after another.
  const std::uint64_t upToTab8 = ~std::uint64_t{0} >> (63 - tab8);
  if ((w & ((w << 1) | 1) & upToTab8) != 0) return false;
  u &= u - 1;
  std::size_t end;
  if (u != 0) {
    end = tab3 + 1 + platform::CountTrailingZeros(u);
  } else if (tab3 + 65 >= length) {
    end = length;
  } else {
    return false;
  }
  const std::size_t start9 = tab3 + 2 + tab8;
  const std::size_t n = end - start9;
  if (n - 1 >= 10 || line[start9] == '0') return false;
  std::uint64_t low;
  std::uint64_t high;
  std::memcpy(&low, line + end - 8, 8);
  std::memcpy(&high, line + end - 16, 8);
  const bool long_ = n > 8;
  const std::int64_t lowValue = HighDigitsValue(low, long_ ? 8 : n);
  const std::int64_t highValue = long_ ? HighDigitsValue(high, n - 8) : 0;
  return (lowValue | highValue) >= 0 && highValue * 100000000 + lowValue <= 2147483647;
}

}  // namespace

TCandidateFinder::TCandidateFinder(const TSearchCondition& cond1, const TSearchCondition& cond2)
    : filter_(cond1, cond2), markers_(cond1, cond2), codeMarks_(MarkableCodes(filter_)) {
  char a;
  char b;
  if (filter_.HitBytes(a, b)) masks_.ChooseHitBytes(a, b);
  byActionCode_ = std::endian::native == std::endian::little && filter_.ActionCodeAlone();
  byCodeMarks_ = byActionCode_ && codeMarks_.Usable();
  byZeroItemId_ = std::endian::native == std::endian::little && filter_.ZeroItemIdAlone();
}

// Whether batch_ holds the line that starts at `p` as batchNext_ or the line
// after it; batchNext_ is then that line.
bool TCandidateFinder::BatchHolds(const char* p) {
  if (masks_.Base() != batchBase_) return false;
  for (const std::size_t k : {batchNext_, batchNext_ + 1}) {
    if (k < batch_.Count() && batchBase_ + batch_.Start(batchBase_, k) == p) {
      batchNext_ = k;
      return true;
    }
  }
  return false;
}

// Makes batch_ hold the line at the lines' position, finding the lines from
// there on unless it does; false when no whole line lies in the masks.
bool TCandidateFinder::BatchFrom(const TRawLines& lines) {
  const char* const p = lines.Position();
  if (BatchHolds(p)) return true;
  masks_.Load(p, lines.End());
  batch_.Find(masks_);
  batchBase_ = p;
  batchNext_ = 0;
  return batch_.Count() > 0;
}

// For a run that tests the action code alone: the lines of a batch of masks
// at once, each decided on its field 3 where ActionCodeOnBytes can. It stops
// before a line it cannot decide (`stopped` false), which is left to the
// field walk, and at one whose code is checked (`stopped` true).
std::size_t TCandidateFinder::SkipByActionCode(TRawLines& lines, std::size_t maxLines,
                                               bool& stopped) {
  std::size_t count = 0;
  stopped = false;
  while (!stopped && count < maxLines && !lines.AtEnd()) {
    if (!BatchFrom(lines)) break;
    const std::size_t first = batchNext_;
    const std::size_t last = std::min(batch_.Count(), first + (maxLines - count));
    std::size_t k = first;
    TCodeTest test = TCodeTest::Unchecked;
    for (; k < last; ++k) {
      const std::size_t start = batch_.Start(batchBase_, k);
      const std::size_t end = batch_.End(k);
      test = ActionCodeOnBytes(filter_, batchBase_ + start, end - start, masks_.TabsFrom(start));
      if (test != TCodeTest::Unchecked) break;
    }
    count += k - first;
    if (k > first) lines.PassLine(batchBase_ + batch_.End(k - 1));
    batchNext_ = k;
    if (k == last) continue;
    // The field walk or the caller takes line k.
    if (test == TCodeTest::Checked) {
      testedLine_ = batchBase_ + batch_.Start(batchBase_, k);
      testedVerdict_ = filter_.CheckedCodeVerdict();
      lines.KnowBreak(batchBase_ + batch_.End(k));
      stopped = true;
    }
    break;
  }
  return count;
}

// For a run that tests the action code alone, when its codes give marks: the
// lines with no mark are passed over a batch at a time, and each line with one
// is decided on its field 3 where ActionCodeOnBytes can. Stops as
// SkipByActionCode does; batches with an empty line and the bytes near the
// end go to SkipByActionCode.
std::size_t TCandidateFinder::SkipByCodeMarks(TRawLines& lines, std::size_t maxLines,
                                              bool& stopped) {
  std::size_t count = 0;
  stopped = false;
  while (!stopped && count < maxLines && !lines.AtEnd()) {
    const char* const p = lines.Position();
    if (!codeMarks_.Holds(p)) codeMarks_.Load(p, lines.End());
    if (!codeMarks_.Holds(p) || codeMarks_.HasEmptyLine()) {
      count += SkipByActionCode(lines, maxLines - count, stopped);
      break;
    }
    const char* const base = codeMarks_.Base();
    const std::size_t limit = codeMarks_.Limit();
    const auto at = static_cast<std::size_t>(p - base);
    const std::size_t mark = codeMarks_.NextMark(at, limit);
    const std::size_t before = codeMarks_.CountEnds(at, mark);  // lines before the mark's
    if (before > 0) {
      const std::size_t taken = std::min(before, maxLines - count);
      lines.PassLine(
          base + (taken == before ? codeMarks_.LastEndBefore(mark) : codeMarks_.NthEnd(at, taken)));
      count += taken;
      if (taken < before) break;
    }
    const std::size_t end = codeMarks_.NextEnd(mark, limit);
    if (end == limit) {
      // The line at the mark, or the first after the last end, runs past
      // the covered bytes: from its start on, or by the field walk when
      // it is longer than a batch.
      if (before == 0) break;
      codeMarks_.Load(lines.Position(), lines.End());
      continue;
    }
    if (count == maxLines) break;
    const char* const line = lines.Position();
    const auto length = static_cast<std::size_t>(base + end - line);
    TCodeTest test = TCodeTest::Undecided;
    if (lines.End() - line >= 64) {
      test = ActionCodeOnBytes(filter_, line, length, bytemask::WideEqualTo(line, '\t'));
    }
    if (test == TCodeTest::Unchecked) {
      lines.PassLine(base + end);
      ++count;
      continue;
    }
    if (test == TCodeTest::Checked) {
      testedLine_ = line;
      testedVerdict_ = filter_.CheckedCodeVerdict();
      lines.KnowBreak(base + end);
      stopped = true;
    }
    break;
  }
  return count;
}

// For a run that tests item ID 0 alone: the lines of a batch of masks at once,
// each within 128 bytes that starts and ends with a byte above 0x20 (its own
// trimmed line) read on its TAB masks, passed over while they read a
// nonzero ID. It stops before any other line, which is left to the field
// walk.
std::size_t TCandidateFinder::SkipByNonzeroItemId(TRawLines& lines, std::size_t maxLines) {
  std::size_t count = 0;
  while (count < maxLines && !lines.AtEnd()) {
    if (!BatchFrom(lines)) break;
    const std::size_t first = batchNext_;
    const std::size_t last = std::min(batch_.Count(), first + (maxLines - count));
    const std::size_t blocks = masks_.Count();
    std::size_t k = first;
    for (; k < last; ++k) {
      const std::size_t start = batch_.Start(batchBase_, k);
      const std::size_t length = batch_.End(k) - start;
      const char* const line = batchBase_ + start;
      if (length - 16 >= 112 || start / 64 + 2 >= blocks ||
          !IsOwnTrimmedLine(std::string_view(line, length))) {
        break;
      }
      std::uint64_t tabs0 = masks_.TabsFrom(start);
      std::uint64_t tabs1 = masks_.TabsFrom(start + 64);
      bytemask::KeepFirstBytes(length, tabs0, tabs1);
      if (!ReadsNonzeroItemId(line, length, tabs0, tabs1)) break;
    }
    count += k - first;
    if (k > first) lines.PassLine(batchBase_ + batch_.End(k - 1));
    batchNext_ = k;
    if (k < last) break;
  }
  return count;
}

std::size_t TCandidateFinder::SkipToCandidate(TRawLines& lines, std::size_t maxLines,
                                              IAcceptedLineTaker* accepted) {
  if (markers_.Empty() && filter_.TestsBytes()) return SkipByFields(lines, maxLines, accepted);
  std::size_t count = SkipByMarkers(lines, maxLines);
  if (accepted == nullptr) return count;
  // Each line the markers lead to is decided here when its bytes decide.
  while (count < maxLines && !lines.AtEnd()) {
    const std::string_view raw = lines.Peek();
    if (!PassesOver(raw, BytesVerdict(raw), accepted)) break;
    lines.PassLine(raw.data() + raw.size());
    ++count;
    count += SkipByMarkers(lines, maxLines - count);
  }
  return count;
}

LQ_ALWAYS_INLINE bool TCandidateFinder::PassesOver(std::string_view line, TLineVerdict verdict,
                                                   IAcceptedLineTaker* accepted) {
  if (verdict == TLineVerdict::Reject) return true;
  if (verdict == TLineVerdict::Accept && accepted != nullptr && !g_boStopQuery) {
    accepted->TakeAccepted(line);
    return true;
  }
  testedLine_ = line.data();
  testedVerdict_ = verdict;
  return false;
}

std::size_t TCandidateFinder::SkipByMarkers(TRawLines& lines, std::size_t maxLines) {
  bool atCandidate = false;
  const std::size_t count = markers_.PassToCandidate(lines, maxLines, atCandidate);
  if (atCandidate) {
    candidateLine_ = lines.Position();
    return count;
  }
  return count + lines.Skip(maxLines - count, markers_.NextCandidate(lines.Position()));
}

// Without markers every line is tested on its bytes: here with the TAB and
// break masks of the 128 bytes from its start, read from masks of whole
// blocks that the walk shares across lines. A line that passes (unless
// accepted and taken by `accepted`), one of 128 bytes or more, and the lines
// near the end of the data are left to Next and BytesVerdict.
std::size_t TCandidateFinder::SkipByFields(TRawLines& lines, std::size_t maxLines,
                                           IAcceptedLineTaker* accepted) {
  constexpr std::size_t kWide = bytemask::kWide;
  // A line already tested and not rejected waits for the caller. Each walk
  // below stops right after it sets testedLine_, so once is enough.
  if (lines.Position() == testedLine_) return 0;
  std::size_t count = 0;
  while (count < maxLines && !lines.AtEnd()) {
    if (byZeroItemId_) {
      count += SkipByNonzeroItemId(lines, maxLines - count);
      if (count == maxLines || lines.AtEnd()) break;
    }
    if (byActionCode_) {
      bool stopped = false;
      count += byCodeMarks_ ? SkipByCodeMarks(lines, maxLines - count, stopped)
                            : SkipByActionCode(lines, maxLines - count, stopped);
      if (stopped || count == maxLines || lines.AtEnd()) break;
    }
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
    const std::string_view trimmed = IsOwnTrimmedLine(line) ? line : TrimBytes(line);
    TLineVerdict verdict;
    if (trimmed.data() == p) {
      // The TABs within the trimmed line.
      std::uint64_t tabs0 = window.tabs[0];
      std::uint64_t tabs1 = window.tabs[1];
      bytemask::KeepFirstBytes(trimmed.size(), tabs0, tabs1);
      const std::uint64_t tabs[2] = {tabs0, tabs1};
      if (!filter_.MasksDecide(trimmed, tabs, window.hits, verdict)) {
        const TMaskedFields fields(trimmed, tabs0, tabs1, filter_.LastField());
        verdict = filter_.FieldsVerdict(fields, window.hits);
      }
    } else {
      verdict = filter_.BytesVerdict(trimmed);
    }
    if (!PassesOver(line, verdict, accepted)) {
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
  const char* const p = rawLine.data();
  const std::size_t n = rawLine.size();
  // A line under 128 bytes with 128 bytes of the data from its start, its own
  // trimmed line: its fields from the TAB masks of those bytes at once.
  if (filter_.TestsBytes() && n - 1 < 2 * bytemask::kWide - 1 &&
      dataEnd_ - p >= static_cast<std::ptrdiff_t>(2 * bytemask::kWide) &&
      IsOwnTrimmedLine(rawLine)) {
    std::uint64_t tabs0 = bytemask::WideEqualTo(p, '\t');
    std::uint64_t tabs1 = bytemask::WideEqualTo(p + bytemask::kWide, '\t');
    bytemask::KeepFirstBytes(n, tabs0, tabs1);
    const TMaskedFields fields(rawLine, tabs0, tabs1, filter_.LastField());
    return filter_.FieldsVerdict(fields, nullptr);
  }
  return filter_.BytesVerdict(TrimBytes(rawLine));
}
