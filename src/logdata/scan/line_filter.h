#pragma once
// The run's tests of one line before it is parsed. Each can only reject a line
// whose parsed record the acceptance test would reject as well. A line that
// passes them all is accepted on its bytes when every test is exact there (the
// action code, the item ID, containment of printable ASCII texts); otherwise
// it is parsed and tested in full.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/conditions.h"
#include "logdata/scan/ascii_text_search.h"
#include "logdata/scan/byte_masks.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/needle.h"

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
  // Whether a trimmed line of `size` bytes within 128, with `tabs` and `hits`
  // as FieldsVerdict takes them, may pass that test: false when no hit lies
  // in a field of the parity of those it reads.
  bool HitsMayMatch(const std::uint64_t* tabs, const std::uint64_t* hits, std::size_t size) const {
    if (hitParity_ < 0) return true;
    std::uint64_t hits0 = hits[0];
    std::uint64_t hits1 = hits[1];
    bytemask::KeepFirstBytes(size, hits0, hits1);
    // Most lines of a one-letter query hold no hit: the TABs' parity waits.
    if ((hits0 | hits1) == 0) return false;
    std::uint64_t odd[2];
    OddFieldBytes(tabs, odd);
    const std::uint64_t flip = hitParity_ == 1 ? 0 : ~std::uint64_t{0};
    return ((hits0 & (odd[0] ^ flip)) | (hits1 & (odd[1] ^ flip))) != 0;
  }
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
  template <typename Fields>
  bool TextInFields(const TFieldText& test, Fields& fields, const std::uint64_t* hits) const;

  std::vector<std::u16string> upperTexts_;  // of every containment condition
  std::vector<TFieldNeedle> fieldNeedles_;
  std::vector<TFieldText> fieldTexts_;
  bool decidesAll_ = true;  // every test is exact on the bytes
  int hitParity_ = -1;      // of the fields the first of fieldTexts_ reads (1: odd), if shared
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
