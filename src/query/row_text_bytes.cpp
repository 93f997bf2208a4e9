#include "query/row_text_bytes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "logdata/actions.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"
#include "platform/cpu_features.h"
#include "query/row_text.h"
#include "query/utf8_text.h"

namespace {

using namespace plainrow;

bool ShowsItemIdPrefix(std::int32_t act) { return act >= 111 && act <= 115; }

// Code page 936 action names of the codes 0 to 255, made once; each also
// in a fixed number of bytes, copied whole.
struct TActNamesAnsi {
  static constexpr std::int32_t kCodes = 256;
  static constexpr std::size_t kNameBytes = 32;
  struct TPadded {
    char bytes[kNameBytes] = {};
    std::size_t length = 0;  // 0: too long, see names
  };
  std::array<std::string, kCodes> names;
  std::array<TPadded, kCodes> padded;
  TActNamesAnsi() {
    for (std::int32_t code = 0; code < kCodes; ++code) {
      const auto at = static_cast<std::size_t>(code);
      names[at] = platform::ToAnsi(GetActName(code));
      if (names[at].size() <= kNameBytes) {
        std::copy(names[at].begin(), names[at].end(), padded[at].bytes);
        padded[at].length = names[at].size();
      }
    }
  }
  // Writes the name of `code` at `dst`, which has room for kNameBytes more.
  char* Write(std::int32_t code, char* dst, std::string& scratch) const {
    if (code < kCodes) {
      const TPadded& name = padded[static_cast<std::size_t>(code)];
      if (name.length != 0) {
        std::memcpy(dst, name.bytes, kNameBytes);
        return dst + name.length;
      }
      return std::copy(names[static_cast<std::size_t>(code)].begin(),
                       names[static_cast<std::size_t>(code)].end(), dst);
    }
    scratch = platform::ToAnsi(GetActName(code));
    return std::copy(scratch.begin(), scratch.end(), dst);
  }
};

// Made at start-up, as the UTF-8 names are.
const TActNamesAnsi g_actNamesAnsi;

// Whether a field of plain digits has no leading zero.
bool Canonical(std::string_view digits) { return digits.size() == 1 || digits[0] != '0'; }

// A field of plain digits as StrToIntDef reads it: its own bytes unless it
// has leading zeros.
// The field, of at most ten bytes, has 16 readable bytes from its start,
// and `dst` room for 16.
char* WriteDigits(std::string_view field, char* dst) {
  if (Canonical(field)) {
    std::memcpy(dst, field.data(), 16);
    return dst + field.size();
  }
  const auto value = static_cast<std::int32_t>(PlainDigitsValue(field.data(), field.size()));
  return std::to_chars(dst, dst + field.size(), value).ptr;
}
char16_t* WriteDigits(std::string_view field, char16_t* dst) {
  char digits[16];
  const char* const end = WriteDigits(field, digits);
  return std::copy(static_cast<const char*>(digits), end, dst);
}

// The few bytes of a line end, without a call.
char* PutLineEnd(std::string_view lineEnd, char* dst) {
  if (lineEnd.size() == 1) {
    *dst = lineEnd[0];
    return dst + 1;
  }
  for (const char c : lineEnd) *dst++ = c;
  return dst;
}

// The row line's units from `start` to `end` without the blanks at both
// ends; no other character's bytes fall at or below 0x20 in either encoding.
template <typename CharT>
CharT* TrimmedEnd(CharT* start, CharT* end) {
  const auto unit = [](CharT c) { return static_cast<std::make_unsigned_t<CharT>>(c); };
  if (end != start && unit(*start) > 0x20 && unit(end[-1]) > 0x20) return end;
  const std::basic_string_view<CharT> whole(start, static_cast<std::size_t>(end - start));
  std::basic_string_view<CharT> line;
  if constexpr (std::is_same_v<CharT, char>) {
    line = TrimBytes(whole);
  } else {
    line = TrimView(whole);
  }
  if (line.data() != start) std::memmove(start, line.data(), line.size() * sizeof(CharT));
  return start + line.size();
}

// Copies `bytes`, with 32 readable bytes after them, to `dst`, which has
// room for 32 bytes more.
char* PaddedCopy(std::string_view bytes, char* dst) {
#if LQ_SSE2
  const auto copy = [&](std::size_t i) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)));
  };
  // Two steps whatever the length, with no branch: most pieces are shorter.
  copy(0);
  copy(16);
  for (std::size_t i = 32; i < bytes.size(); i += 16) copy(i);
#else
  std::memcpy(dst, bytes.data(), bytes.size());
#endif
  return dst + bytes.size();
}

// Ends the row line from `start`: the date at `dst`, then the trim.
template <typename CharT, typename WriteDate>
CharT* WritePlainTail(const TPlainRow& row, CharT* start, CharT* dst, WriteDate date) {
  dst = date(row.date, dst);
  // The TAB after the last field would be trimmed. The line's last unit is
  // a blank only when the date's last byte is one: told from the source,
  // not from what was just stored.
  const auto last = static_cast<unsigned char>(row.date.back());
  if (static_cast<std::make_unsigned_t<CharT>>(*start) > 0x20 && last > 0x20) return dst;
  return TrimmedEnd(start, dst);
}

// Writes the row line; `text` converts the head's bytes from `first` to
// `end` (fields and their TABs: a character never spans a TAB) and `date`
// field 12, each returning the end.
template <typename CharT, typename WriteName, typename WriteText, typename WriteDate>
CharT* WritePlainRow(const TPlainRow& row, CharT* dst, WriteName writeName, WriteText text,
                     WriteDate date) {
  CharT* const start = dst;
  const std::uint32_t* const e = row.ends;
  dst = writeName(row.nAct, dst);
  *dst++ = '\t';
  const bool prefix = ShowsItemIdPrefix(row.nAct);
  if (Canonical(Field(row, kX)) && Canonical(Field(row, kY))) {
    if (!prefix && Canonical(Field(row, kCount))) {
      // Map to the count: the line's own order and TABs.
      dst = text(e[kAct] + 1, e[kCount], dst);
      *dst++ = '\t';
      return WritePlainTail(row, start, text(e[kS11] + 1, e[kOther] + 1, dst), date);
    }
    // Map, X, Y, character and item: the line's own order and TABs.
    dst = text(e[kAct] + 1, e[kItem], dst);
  } else {
    dst = text(e[kAct] + 1, e[kMap], dst);
    *dst++ = '\t';
    dst = WriteDigits(Field(row, kX), dst);
    *dst++ = '\t';
    dst = WriteDigits(Field(row, kY), dst);
    *dst++ = '\t';
    dst = text(e[kY] + 1, e[kItem], dst);
  }
  *dst++ = '\t';
  if (prefix) {
    dst = text(e[kCount] + 1, e[kS11], dst);
    *dst++ = ' ';
  }
  dst = WriteDigits(Field(row, kCount), dst);
  *dst++ = '\t';
  // Field 11 with its TAB, then the date.
  return WritePlainTail(row, start, text(e[kS11] + 1, e[kOther] + 1, dst), date);
}

// Bit k set when byte k of the 64 at `p` is 0x80 or 0xFF.
std::uint64_t BytesAlone(const char* p) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; i += 16) {
#if LQ_SSE2
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i alone = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\x80')),
                                       _mm_cmpeq_epi8(block, _mm_set1_epi8('\xFF')));
    bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(alone))} << i;
#else
    for (std::size_t k = 0; k < 16; ++k) {
      const auto byte = static_cast<unsigned char>(p[i + k]);
      bits |= std::uint64_t{byte == 0x80 || byte == 0xFF} << (i + k);
    }
#endif
  }
  return bits;
}

// Whether bytes `first` to `end` of a short head round-trip, when told from
// its high-byte mask: a run of bytes at or above 0x80 that starts a
// character is pairs, each lead taking the next byte, unless it holds 0x80
// or 0xFF; a run of even length ends with a whole pair. Runs of odd length
// and runs with those bytes take PaddedAnsiRoundTrips.
bool ShortRoundTrips(const TPlainRow& row, std::size_t first, std::size_t end) {
  const std::uint64_t high = row.headHigh & BitRange(first, end);
  if (high == 0) return true;
  constexpr std::uint64_t kEvenBits = 0x5555555555555555;
  // Past each run, the carry of its first bit lands on the byte after it;
  // end is below 64, so none is lost.
  const std::uint64_t starts = high & ~(high << 1);
  const std::uint64_t afterEven = ((starts & kEvenBits) + high) & ~high;
  const std::uint64_t afterOdd = ((starts & ~kEvenBits) + high) & ~high;
  const std::uint64_t oddRuns = (afterEven & ~kEvenBits) | (afterOdd & kEvenBits);
  if (oddRuns == 0 && (BytesAlone(row.head) & high) == 0) return true;
  return platform::PaddedAnsiRoundTrips(std::string_view(row.head + first, end - first));
}

// Whether the fields shown give their bytes back when decoded and encoded.
// One test for all of them, field 10 included: a row it fails is written
// the long way, to the same bytes.
bool RoundTrips(const TPlainRow& row) {
  const std::size_t first = row.ends[kAct] + 1;
  const std::size_t end = row.ends[kOther];
  const bool fields =
      row.shortHead
          ? ShortRoundTrips(row, first, end)
          : platform::PaddedAnsiRoundTrips(std::string_view(row.head + first, end - first));
  return fields && (row.dateAscii || platform::PaddedAnsiRoundTrips(row.date));
}

// The bytes of a row's stored line that its row line is written from.
std::size_t PlainRowBytes(const TPlainRow& row) { return row.ends[kOther] + 1 + row.date.size(); }

// Bytes a row line can take beyond three for each byte of its stored line:
// the action name, the TABs, the blank and the converters' slack.
std::size_t RowLineRoom() { return std::max(ActNameUtf8Room(), std::size_t{64}) + 16; }

}  // namespace

TRowLineWriter::TRowLineWriter() : rowLineRoom_(RowLineRoom()) {}

char* TRowLineWriter::Room(std::size_t bytes) {
  if (capacity_ - used_ < bytes) {
    const std::size_t capacity = std::max(used_ + bytes, capacity_ * 2);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(grown.get(), bytes_.get(), used_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  return bytes_.get() + used_;
}

void TRowLineWriter::AppendBytes(std::string_view bytes) {
  std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  used_ += bytes.size();
}

bool TRowLineWriter::PlainRowOf(const TLogDataList& list, std::size_t i, TPlainRow& row) {
  TStoredLine stored;
  const bool plain = list.StoredLine(i, stored, cursor_) && ReadPlainRow(stored, lastDate_, row);
  lastDate_ = plain ? TPlainDate{row.date, row.dateAscii} : TPlainDate{};
  return plain;
}

const TLogDataView& TRowLineWriter::ParsedLine(std::string_view line) {
  ParseLogLine(TrimView(platform::DecodeAnsiInto(line, lineUnits_)), lineRecord_);
  return lineRecord_;
}

void TRowLineWriter::AppendPlainUtf8(const TPlainRow& row, std::string_view lineEnd) {
  char* const dst = Room(PlainRowBytes(row) * 3 + rowLineRoom_ + lineEnd.size());
  auto text = [&row](std::size_t first, std::size_t end, char* at) {
    const std::string_view bytes(row.head + first, end - first);
    if (row.shortHead) {
      // A piece of fewer than 64 bytes: fields 3 to 11 end by byte 64.
      const std::uint64_t high = row.headHigh >> first & BitRange(0, end - first);
      // An ASCII piece, as field 11 often is, is its own bytes.
      return high == 0 ? PaddedCopy(bytes, at) : platform::ShortAnsiToUtf8(bytes, high, at);
    }
    return platform::PaddedAnsiToUtf8(bytes, at);
  };
  auto date = [&row](std::string_view bytes, char* at) {
    // A date of ASCII, as most are, is its own bytes.
    return row.dateAscii ? PaddedCopy(bytes, at) : platform::PaddedAnsiToUtf8(bytes, at);
  };
  char* const end = WritePlainRow(row, dst, WriteActNameUtf8, text, date);
  used_ += static_cast<std::size_t>(PutLineEnd(lineEnd, end) - dst);
}

void TRowLineWriter::AppendRecordUtf8(const TLogDataView& rec, std::string_view lineEnd) {
  char* const dst = Room(RowLineUtf8Bound(rec) + lineEnd.size());
  char* end = WriteRowLineUtf8(rec, dst);
  std::memcpy(end, lineEnd.data(), lineEnd.size());
  used_ += static_cast<std::size_t>(end - dst) + lineEnd.size();
}

void TRowLineWriter::AppendUtf8(const TLogDataList& list, std::size_t i, std::string_view lineEnd) {
  TPlainRow row;
  if (PlainRowOf(list, i, row)) {
    AppendPlainUtf8(row, lineEnd);
  } else {
    AppendRecordUtf8(reader_.Read(list, i), lineEnd);
  }
}

void TRowLineWriter::AppendLineUtf8(std::string_view line, std::string_view lineEnd) {
  TPlainRow row;
  if (ReadLinePlainRow(line, row)) {
    AppendPlainUtf8(row, lineEnd);
  } else {
    AppendRecordUtf8(ParsedLine(line), lineEnd);
  }
}

void TRowLineWriter::AppendNextLineUtf8(TRawLines& lines, std::string_view lineEnd) {
  const char* const p = lines.Position();
  if (static_cast<std::size_t>(lines.End() - p) >= kNextLineBytes) {
    TPlainRow row;
    std::size_t n;
    const TNextLineRead read = ReadNextLinePlainRow(p, row, n);
    if (read != TNextLineRead::kNoBreak) {
      lines.PassLine(p + n);
      if (read == TNextLineRead::kPlain) {
        AppendPlainUtf8(row, lineEnd);
      } else {
        AppendRecordUtf8(ParsedLine(std::string_view(p, n)), lineEnd);
      }
      return;
    }
  }
  std::string_view line;
  lines.Next(line);
  AppendLineUtf8(line, lineEnd);
}

std::u16string_view TRowLineWriter::Utf16Line(const TLogDataList& list, std::size_t i,
                                              std::u16string_view lineEnd) {
  TPlainRow row;
  if (PlainRowOf(list, i, row)) {
    // No byte gives more than one unit; numbers never grow.
    const std::u16string_view name = GetActName(row.nAct);
    char16_t* const dst = units_.Reserve(0, name.size() + PlainRowBytes(row) + 16 + lineEnd.size());
    auto writeName = [name](std::int32_t, char16_t* at) {
      return std::copy(name.begin(), name.end(), at);
    };
    auto text = [&row](std::size_t first, std::size_t end, char16_t* at) {
      return platform::AnsiToUtf16(std::string_view(row.head + first, end - first), at);
    };
    char16_t* end = WritePlainRow(row, dst, writeName, text, platform::AnsiToUtf16);
    end = std::copy(lineEnd.begin(), lineEnd.end(), end);
    return std::u16string_view(dst, static_cast<std::size_t>(end - dst));
  }
  text_.clear();
  AppendRowLine(reader_.Read(list, i), text_);
  text_.append(lineEnd);
  return text_;
}

bool TRowLineWriter::AppendPlainAnsi(const TPlainRow& row, std::string_view lineEnd) {
  if (!row.ascii && !RoundTrips(row)) return false;
  auto writeName = [this](std::int32_t code, char* dst) {
    return g_actNamesAnsi.Write(code, dst, ansi_);
  };
  auto text = [&row](std::size_t first, std::size_t end, char* at) {
    return PaddedCopy(std::string_view(row.head + first, end - first), at);
  };
  const std::size_t nameBytes =
      row.nAct < TActNamesAnsi::kCodes
          ? std::max(g_actNamesAnsi.names[static_cast<std::size_t>(row.nAct)].size(),
                     TActNamesAnsi::kNameBytes)
          : GetActName(row.nAct).size() * 2;
  char* const dst = Room(PlainRowBytes(row) + nameBytes + rowLineRoom_ + lineEnd.size());
  char* const end = WritePlainRow(row, dst, writeName, text, PaddedCopy);
  used_ += static_cast<std::size_t>(PutLineEnd(lineEnd, end) - dst);
  return true;
}

void TRowLineWriter::AppendRecordAnsi(const TLogDataView& rec, std::string_view lineEnd) {
  text_.clear();
  AppendRowLine(rec, text_);
  ansi_.clear();
  platform::AppendToAnsi(text_, ansi_);
  AppendBytes(ansi_);
  AppendBytes(lineEnd);
}

void TRowLineWriter::AppendAnsi(const TLogDataList& list, std::size_t i, std::string_view lineEnd) {
  TPlainRow row;
  if (PlainRowOf(list, i, row) && AppendPlainAnsi(row, lineEnd)) return;
  AppendRecordAnsi(reader_.Read(list, i), lineEnd);
}

void TRowLineWriter::AppendLineAnsi(std::string_view line, std::string_view lineEnd) {
  TPlainRow row;
  if (ReadLinePlainRow(line, row) && AppendPlainAnsi(row, lineEnd)) return;
  AppendRecordAnsi(ParsedLine(line), lineEnd);
}
