#include "logdata/log_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"

#include "platform/cpu_features.h"

namespace {

// The last field that is read; later fields change nothing.
constexpr int kLastField = 12;
// Field 12 ends at the 13th TAB.
constexpr int kMaxTabs = kLastField + 1;
// Units scanned per step of the TAB search.
constexpr std::size_t kScanUnits = 16;

// The first TABs of a line: at least kMaxTabs of them when the line has
// them, and a few more may follow.
struct TTabs {
  std::size_t pos[kMaxTabs + kScanUnits];
  int count = 0;
};

// Set bits of a 16-bit mask (the baseline x86-64 has no population count).
inline int BitCount16(std::uint32_t x) {
  x = x - (x >> 1 & 0x5555);
  x = (x & 0x3333) + (x >> 2 & 0x3333);
  x = (x + (x >> 4)) & 0x0F0F;
  return static_cast<int>((x + (x >> 8)) & 0x1F);
}

// Adds the TABs among the kScanUnits units at `p` (line offset `base`) to
// `tabs`, skipping the first `skip` units; false when one of the units is U+0000.
LQ_ALWAYS_INLINE bool ScanBlock(const char16_t* p, std::size_t base, unsigned skip, TTabs& tabs) {
  std::uint32_t tabMask = 0;
  bool hasNul = false;
#if LQ_SSE2
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i tab = _mm_set1_epi16(u'\t');
  const __m128i zero = _mm_setzero_si128();
  tabMask = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, tab), _mm_cmpeq_epi16(b, tab))));
  hasNul =
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero))) != 0;
#else
  for (std::size_t k = 0; k < kScanUnits; ++k) {
    tabMask |= std::uint32_t{p[k] == u'\t'} << k;
    hasNul |= p[k] == u'\0';
  }
#endif
  if (hasNul) return false;
  tabMask &= ~((std::uint32_t{1} << skip) - 1);
  // Four positions are written whatever the count, so that the usual block
  // (up to four TABs) takes no branch that depends on it; those beyond the
  // count are not used.
  const int found = BitCount16(tabMask);
  std::size_t* const out = tabs.pos + tabs.count;
  for (int k = 0; k < 4; ++k) {
    out[k] = base + static_cast<std::size_t>(std::countr_zero(tabMask));
    tabMask &= tabMask - 1;
  }
  for (int k = 4; k < found; ++k) {
    out[k] = base + static_cast<std::size_t>(std::countr_zero(tabMask));
    tabMask &= tabMask - 1;
  }
  tabs.count += found;
  return true;
}

// The positions of the TABs that end fields 0 to 12; false when a U+0000
// comes before the last of them (or shortly after).
bool FindTabs(std::u16string_view line, TTabs& tabs) {
  const char16_t* const s = line.data();
  const std::size_t n = line.size();
  std::size_t i = 0;
  for (; i + kScanUnits <= n && tabs.count < kMaxTabs; i += kScanUnits) {
    if (!ScanBlock(s + i, i, 0, tabs)) return false;
  }
  if (i == n || tabs.count >= kMaxTabs) return true;
  if (n >= kScanUnits) {
    // The last block ends with the line and overlaps the units already seen.
    const std::size_t base = n - kScanUnits;
    return ScanBlock(s + base, base, static_cast<unsigned>(i - base), tabs);
  }
  char16_t shortLine[kScanUnits];
  std::fill(shortLine, shortLine + kScanUnits, u' ');
  std::memcpy(shortLine, s, n * sizeof(char16_t));
  return ScanBlock(shortLine, 0, 0, tabs);
}

void Reset(TLogData& rec) {
  rec.nAct = -1;
  rec.sMapName.clear();
  rec.nX = 0;
  rec.nY = 0;
  rec.sObjectName.clear();
  rec.sItemName.clear();
  rec.s11.clear();
  rec.nCount = 0;
  rec.boPalyObject = false;
  rec.sActObjectName.clear();
  rec.sDate.clear();
}

void Reset(TLogDataView& rec) { rec = TLogDataView{}; }

// One field of a line: [begin, end) up to the next TAB or the line's end; its
// text ends before its first U+0000.
struct TField {
  const char16_t* begin;
  const char16_t* textEnd;
  const char16_t* end;
  std::u16string_view Text() const {
    return std::u16string_view(begin, static_cast<std::size_t>(textEnd - begin));
  }
};

TField ScanField(const char16_t* p, const char16_t* lineEnd) {
  TField field{p, nullptr, lineEnd};
  // One test per unit for the common case: TAB and NUL are both at most U+0009.
  for (; p < lineEnd; ++p) {
    if (*p > u'\t') continue;
    if (*p == u'\t') break;
    if (*p == u'\0' && !field.textEnd) field.textEnd = p;
  }
  field.end = p;
  if (!field.textEnd) field.textEnd = p;
  return field;
}

// StrToIntDef with its plain-digits case inline: the fields' usual form.
inline std::int32_t TextToInt(std::u16string_view text, std::int32_t def) {
  const std::int64_t plain = PlainDigitsValue(text.data(), text.size());
  return plain >= 0 ? static_cast<std::int32_t>(plain) : StrToIntDef(text, def);
}

#if LQ_SSE2
// The value of the last `n` (1 to 8) of the eight units at `p`, or -1 when
// one of them is no decimal digit.
inline std::int64_t LastDigits(const char16_t* p, std::size_t n) {
  const __m128i units =
      _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi16(u'0'));
  const __m128i notDigit = _mm_subs_epu16(units, _mm_set1_epi16(9));  // 0 for a digit
  const unsigned digitMask = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi16(notDigit, _mm_setzero_si128())));  // 2 bits a unit
  const unsigned wanted = 0xFFFFu << (2 * (8 - n)) & 0xFFFFu;
  if ((digitMask & wanted) != wanted) return -1;
  // One byte a digit, the first in the lowest byte; the units before the
  // number become leading zeros.
  std::uint64_t x = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(units, units)));
  return PackedDigitsValue(x & ~std::uint64_t{0} << (8 * (8 - n)));
}
#endif

// TextToInt for the field of `n` units at offset `start` of the line at `s`:
// numbers of up to ten digits are read eight units at a time when the units
// read lie inside the line.
std::int32_t FieldNumber(const char16_t* s, std::size_t start, std::size_t n, std::int32_t def) {
  const char16_t* const p = s + start;
#if LQ_SSE2
  const std::size_t end = start + n;
  if (n - 1 < 10 && end >= (n > 8 ? 16 : 8)) {
    std::int64_t value = LastDigits(s + end - 8, n < 8 ? n : 8);
    if (n > 8 && value >= 0) {
      const std::int64_t high = LastDigits(s + end - 16, n - 8);
      value = high < 0 ? -1 : high * 100000000 + value;
    }
    if (value >= 0 && value <= 2147483647) return static_cast<std::int32_t>(value);
    return StrToIntDef(std::u16string_view(p, n), def);
  }
#endif
  return TextToInt(std::u16string_view(p, n), def);
}

std::int32_t FieldToInt(const TField& field, std::int32_t def) {
  return TextToInt(field.Text(), def);
}

// The texts were cleared by Reset: appending reuses their capacity.
void AssignText(std::u16string& text, std::u16string_view value) {
  text.append(value.data(), value.size());
}
void AssignText(std::u16string_view& text, std::u16string_view value) { text = value; }
template <typename Text>
void AssignText(Text& text, const TField& field) {
  AssignText(text, field.Text());
}

// The parse of a line without U+0000 whose TABs are known: fields 3 to 12 are
// taken up to the first empty one or the end of the line.
template <typename Record>
LQ_FLATTEN void ParseFields(std::u16string_view line, const TTabs& tabs, Record& rec) {
  if (tabs.count < 3) return;    // the line ends before field 3
  std::size_t starts[kMaxTabs];  // only those of the fields reached are set
  std::size_t lengths[kMaxTabs];
  int reached = 3;  // fields 3 to reached - 1 are present and not empty
  std::size_t start = tabs.pos[2] + 1;
  for (; reached <= kLastField && start < line.size(); ++reached) {
    const std::size_t end = reached < tabs.count ? tabs.pos[reached] : line.size();
    if (end == start) break;
    starts[reached] = start;
    lengths[reached] = end - start;
    start = end + 1;
  }
  const char16_t* const s = line.data();
  auto field = [&](int k) { return std::u16string_view(s + starts[k], lengths[k]); };
  auto number = [&](int k, std::int32_t def) { return FieldNumber(s, starts[k], lengths[k], def); };
  if (reached <= 3) return;
  const std::int32_t act = number(3, -1);
  if (act < 0) return;
  rec.nAct = act;
  if (reached > 4) AssignText(rec.sMapName, field(4));
  if (reached > 5) rec.nX = number(5, -1);
  if (reached > 6) rec.nY = number(6, -1);
  if (reached > 7) AssignText(rec.sObjectName, field(7));
  if (reached > 8) AssignText(rec.sItemName, field(8));
  if (reached > 9) rec.nCount = number(9, 0);
  if (reached > 10) {
    AssignText(rec.s11, field(10));
    rec.boPalyObject = field(10) == u"1";
  }
  if (reached > 11) AssignText(rec.sActObjectName, field(11));
  if (reached > 12) AssignText(rec.sDate, field(12));
}

// The parse of any line, one field after the other.
template <typename Record>
void ParseFieldByField(std::u16string_view line, Record& rec) {
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  // Fields 0 to 2 are not read and may be empty.
  for (int fieldNo = 0; fieldNo < 3; ++fieldNo) {
    p = ScanField(p, end).end;
    if (p == end) return;
    ++p;
  }
  for (int fieldNo = 3; p < end; ++fieldNo) {
    const TField field = ScanField(p, end);
    if (field.end == p) return;  // an empty field ends the parse
    switch (fieldNo) {
      case 3: {
        const std::int32_t act = FieldToInt(field, -1);
        if (act < 0) return;
        rec.nAct = act;
        break;
      }
      case 4: AssignText(rec.sMapName, field); break;
      case 5: rec.nX = FieldToInt(field, -1); break;
      case 6: rec.nY = FieldToInt(field, -1); break;
      case 7: AssignText(rec.sObjectName, field); break;
      case 8: AssignText(rec.sItemName, field); break;
      case 9: rec.nCount = FieldToInt(field, 0); break;
      case 10:
        AssignText(rec.s11, field);
        rec.boPalyObject = field.Text() == u"1";
        break;
      case 11: AssignText(rec.sActObjectName, field); break;
      default: AssignText(rec.sDate, field); return;  // field 12, the last one read
    }
    if (field.end == end) return;
    p = field.end + 1;
  }
}

template <typename Record>
void ParseLineInto(std::u16string_view line, Record& rec, bool stopCuts = true) {
  Reset(rec);
  // Nothing below can set the flag, so one test stands for one per field.
  if (stopCuts && g_boStopQuery) return;
  TTabs tabs;
  if (FindTabs(line, tabs)) {
    ParseFields(line, tabs, rec);
  } else {
    ParseFieldByField(line, rec);
  }
}

}  // namespace

TLogDataView ViewOf(const TLogData& rec) {
  TLogDataView view;
  view.nAct = rec.nAct;
  view.sMapName = rec.sMapName;
  view.nX = rec.nX;
  view.nY = rec.nY;
  view.sObjectName = rec.sObjectName;
  view.sItemName = rec.sItemName;
  view.s11 = rec.s11;
  view.nCount = rec.nCount;
  view.boPalyObject = rec.boPalyObject;
  view.sActObjectName = rec.sActObjectName;
  view.sDate = rec.sDate;
  return view;
}

void ParseLogLine(std::u16string_view line, TLogData& rec) { ParseLineInto(line, rec); }

void ParseLogLine(std::u16string_view line, TLogDataView& rec) { ParseLineInto(line, rec); }

void ParseStoredLine(std::u16string_view line, TLogDataView& rec) {
  ParseLineInto(line, rec, false);
}
