#pragma once
// The run's tests of one line before it is parsed. Each can only reject a line
// whose parsed record the acceptance test would reject as well. A line that
// passes them all is accepted on its bytes when every test is exact there (the
// action code, the item ID, containment of printable ASCII texts); otherwise
// it is parsed and tested in full.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/conditions.h"
#include "logdata/scan/ascii_text_search.h"
#include "logdata/scan/byte_masks.h"
#include "logdata/scan/field_hits.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/needle.h"
#include "logdata/scan/raw_fields.h"
#include "platform/compiler.h"

// What a line's bytes tell of its acceptance.
enum class TLineVerdict {
  Reject,  // the parsed record would be rejected
  Accept,  // it would be accepted
  Unsure,  // only the parse tells
};

class TLineFilter {
 public:
  // Reads the action selection from g_CmdList.
  TLineFilter(const TSearchCondition& cond1, const TSearchCondition& cond2);

  // Tests on the trimmed bytes of a line: the action code, the item ID, and
  // the containment conditions within the fields they read (exact for ASCII
  // texts, by byte needles for others).
  TLineVerdict BytesVerdict(std::string_view trimmedBytes) const;
  // The same on the fields of the trimmed bytes.
  TLineVerdict FieldsVerdict(TLineFields& fields) const;
  // The same on the fields of a trimmed line within 128 bytes, fields 0 to
  // LastField() found; `hits`: bit i of word k is set where byte 64 k + i of
  // the line is one of HitBytes.
  TLineVerdict FieldsVerdict(const TMaskedFields& fields, const std::uint64_t* hits) const;
  // The bytes that a field must hold to pass the first containment test
  // decided on the bytes; false when there is none.
  bool HitBytes(char& a, char& b) const;
  // Whether the `tabs` and `hits` of a trimmed `line` within 128 bytes, as
  // FieldsVerdict takes them (TABs none at or beyond its end), tell its
  // verdict, then set in `verdict`: Reject when no hit lies in a field that
  // the first text decided on the bytes may read (one of their parity, for
  // a one-byte text also past field 0; one of the fields themselves where
  // FieldHits runs), Accept when a one-byte text's first hit decides; false
  // when only FieldsVerdict tells.
  bool MasksDecide(std::string_view line, const std::uint64_t* tabs, const std::uint64_t* hits,
                   TLineVerdict& verdict) const;
  // Whether BytesVerdict tests anything.
  bool TestsBytes() const {
    return testAction_ || !itemIds_.empty() || !fieldNeedles_.empty() || !fieldTexts_.empty();
  }
  // Whether BytesVerdict reads the action code alone: it is Reject when the
  // code is not checked and CheckedCodeVerdict() when it is.
  bool ActionCodeAlone() const {
    return testAction_ && itemIds_.empty() && fieldNeedles_.empty() && fieldTexts_.empty();
  }
  // Whether BytesVerdict reads the item ID alone, wanted 0: it is Reject
  // exactly when the line reads a nonzero ID, and Accept otherwise.
  bool ZeroItemIdAlone() const {
    return !testAction_ && fieldNeedles_.empty() && fieldTexts_.empty() && !itemIds_.empty() &&
           std::all_of(itemIds_.begin(), itemIds_.end(), [](std::int32_t id) { return id == 0; });
  }
  TLineVerdict CheckedCodeVerdict() const {
    return decidesAll_ ? TLineVerdict::Accept : TLineVerdict::Unsure;
  }
  // Whether action code `code` (below kTabledCodes) is checked.
  static constexpr std::uint32_t kTabledCodes = 1000;
  bool CodeChecked(std::uint32_t code) const { return checkedCodes_[code]; }
  const std::array<bool, kTabledCodes>& CheckedCodes() const { return checkedCodes_; }
  // The highest field number that FieldsVerdict reads.
  int LastField() const { return lastField_; }
  // Tests on the decoded, trimmed line: the containment conditions' texts.
  bool TextCanMatch(std::u16string_view trimmedLine) const;

 private:
  bool ActionChecked(std::int32_t code) const;

  // A containment condition's needle and the fields (by number) it must lie in.
  struct TFieldNeedle {
    TNeedle needle;
    std::array<int, 2> fields;
    int fieldCount;
  };
  // A containment condition decided on the bytes of the fields it reads.
  struct TFieldText {
    TAsciiTextSearch search;
    std::array<int, 2> fields;
    int fieldCount;
  };
  template <typename Fields>
  TLineVerdict Verdict(Fields& fields, const std::uint64_t* hits) const;
  bool AcceptsAtHit(const char* line, const std::uint64_t* tabs, std::size_t hit) const;
  template <typename Fields>
  bool TextInFields(const TFieldText& test, Fields& fields, const std::uint64_t* hits) const;

  std::vector<std::u16string> upperTexts_;  // of every containment condition
  std::vector<TFieldNeedle> fieldNeedles_;
  std::vector<TFieldText> fieldTexts_;
  bool decidesAll_ = true;  // every test is exact on the bytes
  int hitParity_ = -1;      // of the fields the first of fieldTexts_ reads (1: odd), if shared
  // The one test is a text of one byte, in the fields hitFields_ (the first
  // and the last it reads): AcceptsAtHit may decide.
  bool firstHitDecides_ = false;
  std::array<int, 2> hitFields_{};
  // The fields of hitFields_ as bits, when FieldHits may tell which hits
  // lie in them (0: the parity of hitParity_ is the test).
  std::uint32_t hitFieldBits_ = 0;
  // The one-byte text is a digit, and hitFieldBits_ is set.
  bool digitHits_ = false;
  // What a field 9 starting with a digit 1-9 must look like to read as a
  // wanted nonzero ID: such a field reads as its plain decimal digits or as
  // no number (0).
  struct TIdLead {
    bool RulesOut(std::string_view field) const;
    char digit;          // the first digit of the ID's magnitude
    std::size_t length;  // the magnitude's digits
    bool negative;
  };
  std::vector<std::int32_t> itemIds_;
  std::vector<TIdLead> idLeads_;  // of itemIds_, when nonzeroIds_
  bool nonzeroIds_ = false;       // no ID in itemIds_ is 0
  int lastField_ = 0;
  bool testAction_ = false;
  std::array<bool, kTabledCodes> checkedCodes_{};  // IsActChecked of the codes below it
};

inline bool TLineFilter::MasksDecide(std::string_view line, const std::uint64_t* tabs,
                                     const std::uint64_t* lineHits, TLineVerdict& verdict) const {
  if (hitParity_ < 0) return false;
  verdict = TLineVerdict::Reject;
  std::uint64_t hits[2] = {lineHits[0], lineHits[1]};
  bytemask::KeepFirstBytes(line.size(), hits[0], hits[1]);
  // Most lines of a one-letter query hold no hit: the TABs' parity waits.
  if ((hits[0] | hits[1]) == 0) return true;
  std::size_t tried = 128;
  std::uint64_t fieldHits[2] = {hits[0], hits[1]};
  bool byParity = true;
  if (firstHitDecides_ && tabs[0] != 0) {
    // No text test reads field 0: the first hit past it decides alone in
    // most lines, or the line holds none in a field read.
    const std::uint64_t past0 =
        hits[0] & ~((std::uint64_t{2} << platform::CountTrailingZeros(tabs[0])) - 1);
    if ((past0 | hits[1]) == 0) return true;
    if (digitHits_) {
      // Digits fill the fields of either parity: their hits past field 0 go
      // to FieldHits straight.
      fieldHits[0] = past0;
      byParity = false;
    } else {
      tried = past0 != 0 ? platform::CountTrailingZeros(past0)
                         : 64 + platform::CountTrailingZeros(hits[1]);
      if (AcceptsAtHit(line.data(), tabs, tried)) {
        verdict = TLineVerdict::Accept;
        return true;
      }
    }
  }
  if (byParity) {
    std::uint64_t odd[2];
    OddFieldBytes(tabs, odd);
    const std::uint64_t flip = hitParity_ == 1 ? 0 : ~std::uint64_t{0};
    fieldHits[0] &= odd[0] ^ flip;
    fieldHits[1] &= odd[1] ^ flip;
    if ((fieldHits[0] | fieldHits[1]) == 0) return true;
  }
  // Where each field's hits can be told, those in the fields read.
  if (hitFieldBits_ != 0) {
    FieldHits(tabs, fieldHits, hitFieldBits_, fieldHits);
    if ((fieldHits[0] | fieldHits[1]) == 0) return true;
  }
  if (firstHitDecides_) {
    const std::size_t first = fieldHits[0] != 0 ? platform::CountTrailingZeros(fieldHits[0])
                                                : 64 + platform::CountTrailingZeros(fieldHits[1]);
    if (first != tried && AcceptsAtHit(line.data(), tabs, first)) {
      verdict = TLineVerdict::Accept;
      return true;
    }
  }
  return false;
}

// Whether FieldsVerdict is Accept for such a line, shown by a hit h that no
// other comes before in a field the text reads (the first past field 0, or
// the first in a field of their parity): h lies in one, field n; field 3 of
// one to eight digits ending eight bytes or more into the line reads as an
// action code of 0 or more, checked or not tested; fields 4 to n - 1 are not
// empty (no TAB right after another between TAB 3 and h); h starts a
// character (the byte before it is no lead byte); no NUL lies in field n
// before h (looked for in the 16 bytes before h).
inline bool TLineFilter::AcceptsAtHit(const char* line, const std::uint64_t* tabs,
                                      std::size_t hit) const {
  const bool low = hit < 64;
  // The TABs before the hit.
  const std::uint64_t before0 = low ? tabs[0] & ((std::uint64_t{1} << hit) - 1) : tabs[0];
  const std::uint64_t before1 = low ? 0 : tabs[1] & ((std::uint64_t{1} << (hit - 64)) - 1);
  const auto field = static_cast<int>(platform::BitCount(before0) + platform::BitCount(before1));
  if (field != hitFields_[0] && field != hitFields_[1]) return false;
  // Field 3, between TABs 2 and 3, in the first word: the field is 4 or more.
  std::uint64_t t = tabs[0] & (tabs[0] - 1);
  t &= t - 1;
  if ((t & (t - 1)) == 0) return false;
  const std::size_t tab2 = platform::CountTrailingZeros(t);
  t &= t - 1;
  const std::size_t tab3 = platform::CountTrailingZeros(t);
  const std::size_t n3 = tab3 - tab2 - 1;
  if (n3 - 1 >= 8 || tab3 < 8) return false;
  std::uint64_t x;
  std::memcpy(&x, line + tab3 - 8, 8);
  const std::int64_t code = HighDigitsValue(x, n3);
  if (code < 0 || (testAction_ && !ActionChecked(static_cast<std::int32_t>(code)))) return false;
  const std::uint64_t touching0 = tabs[0] & (tabs[0] << 1);
  const std::uint64_t touching1 = tabs[1] & (tabs[1] << 1 | tabs[0] >> 63);
  const std::uint64_t afterTab3 = ~((std::uint64_t{2} << tab3) - 1);
  if (((touching0 & before0 & afterTab3) | (touching1 & before1)) != 0) return false;
  if (static_cast<unsigned char>(line[hit - 1]) - 0x81u < 0x7Eu) return false;
  // The 16 bytes before the hit must be the line's.
  if (hit < bytemask::kBlock) return false;
  const std::size_t lastTab = before1 != 0
                                  ? 127 - static_cast<std::size_t>(std::countl_zero(before1))
                                  : 63 - static_cast<std::size_t>(std::countl_zero(before0));
  const std::size_t prefix = hit - lastTab - 1;  // the field's bytes before the hit
  if (prefix > bytemask::kBlock) return false;
  const std::uint32_t nuls = bytemask::EqualTo(line + hit - bytemask::kBlock, '\0');
  return (nuls >> (bytemask::kBlock - prefix)) == 0;
}
