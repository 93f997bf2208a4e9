#include "logdata/scan/line_filter.h"

#include <algorithm>
#include <bit>
#include <string>

#include "logdata/actions.h"
#include "logdata/scan/item_id_bytes.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"

namespace {

// The bits below `bit` (0 to 128) of word `word` (0 or 1) of a two-word mask.
inline std::uint64_t BitsBelow(std::size_t bit, std::size_t word) {
  const std::size_t low = 64 * word;
  if (bit <= low) return 0;
  return bit >= low + 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (bit - low)) - 1;
}

// The first of the bits [from, from + count) of the two words that is set,
// counted from `from`; `count` when none is.
inline std::size_t FirstBitIn(const std::uint64_t* words, std::size_t from, std::size_t count) {
  const std::size_t to = from + count;
  const std::uint64_t low = words[0] & BitsBelow(to, 0) & ~BitsBelow(from, 0);
  const std::uint64_t high = words[1] & BitsBelow(to, 1) & ~BitsBelow(from, 1);
  if (low != 0) return static_cast<std::size_t>(std::countr_zero(low)) - from;
  if (high != 0) return 64 + static_cast<std::size_t>(std::countr_zero(high)) - from;
  return count;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Field numbers of the record texts a containment test reads.
int FieldNumbers(TCondField field, std::array<int, 2>& numbers) {
  switch (field) {
    case TCondField::Names: numbers = {7, 11}; return 2;
    case TCondField::ItemName: numbers = {8, 0}; return 1;
    case TCondField::MapName: numbers = {4, 0}; return 1;
    case TCondField::None: break;
  }
  return 0;
}

}  // namespace

TLineFilter::TLineFilter(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  for (const TSearchCondition* cond : {&cond1, &cond2}) {
    if (cond->kind <= 0 || cond->text.empty()) continue;
    switch (CondKindInfo(cond->kind).test) {
      case TCondTest::Contains: {
        upperTexts_.push_back(cond->upperText);
        std::array<int, 2> numbers{};
        const int count = FieldNumbers(CondKindInfo(cond->kind).field, numbers);
        if (count > 0) {
          if (std::optional<TAsciiTextSearch> search = TAsciiTextSearch::ForText(cond->upperText)) {
            fieldTexts_.push_back({std::move(*search), numbers, count});
            break;
          }
        }
        decidesAll_ = false;
        std::optional<TNeedle> needle = TNeedle::ForText(cond->upperText);
        if (needle && count > 0) fieldNeedles_.push_back({std::move(*needle), numbers, count});
        break;
      }
      case TCondTest::Number: itemIds_.push_back(cond->itemId); break;
      case TCondTest::None: break;
    }
  }
  nonzeroIds_ = std::find(itemIds_.begin(), itemIds_.end(), 0) == itemIds_.end();
  if (nonzeroIds_) {
    for (const std::int32_t id : itemIds_) {
      const std::string digits = MagnitudeDigits(id);
      idLeads_.push_back({digits[0], digits.size(), id < 0});
    }
  }
  // Without "全部动作" only records of checked actions pass.
  testAction_ = !g_CmdList[0].Check;
  for (std::size_t code = 0; code < checkedCodes_.size(); ++code) {
    checkedCodes_[code] = IsActChecked(static_cast<std::int32_t>(code));
  }
  if (testAction_) lastField_ = 3;
  if (!itemIds_.empty()) lastField_ = 9;
  for (const TFieldNeedle& test : fieldNeedles_) {
    for (int i = 0; i < test.fieldCount; ++i) lastField_ = std::max(lastField_, test.fields[i]);
  }
  for (const TFieldText& test : fieldTexts_) {
    for (int i = 0; i < test.fieldCount; ++i) lastField_ = std::max(lastField_, test.fields[i]);
  }
  if (!fieldTexts_.empty()) {
    const TFieldText& first = fieldTexts_[0];
    hitParity_ = first.fields[0] % 2;
    for (int i = 1; i < first.fieldCount; ++i) {
      if (first.fields[i] % 2 != hitParity_) hitParity_ = -1;
    }
    firstHitDecides_ = std::endian::native == std::endian::little && hitParity_ >= 0 &&
                       decidesAll_ && itemIds_.empty() && fieldTexts_.size() == 1 &&
                       first.search.Length() == 1;
    hitFields_ = {first.fields[0], first.fields[first.fieldCount - 1]};
    if (hitParity_ >= 0 && FieldHitsAvailable()) {
      for (int i = 0; i < first.fieldCount; ++i) hitFieldBits_ |= 1u << first.fields[i];
    }
    digitHits_ = firstHitDecides_ && hitFieldBits_ != 0 && IsDigit(first.search.FirstByte());
  }
}

// A field 9 of the bytes `field` reads as 0 when empty; one that starts with
// 1-9 has no blank, sign or hex prefix, so it reads as its digits before any
// NUL, or as 0 when another byte comes first or they overflow.
bool TLineFilter::TIdLead::RulesOut(std::string_view field) const {
  if (field.empty()) return true;
  if (field[0] < '1' || field[0] > '9') return false;
  return negative || field[0] != digit || (field.size() > length && IsDigit(field[length]));
}

bool TLineFilter::ActionChecked(std::int32_t code) const {
  if (code >= 0 && static_cast<std::size_t>(code) < checkedCodes_.size()) {
    return checkedCodes_[static_cast<std::size_t>(code)];
  }
  return IsActChecked(code);
}

// A field's text is the decoding of its bytes (up to a NUL), so a field whose
// upper-cased text holds a condition's text holds its needle's bytes.
TLineVerdict TLineFilter::BytesVerdict(std::string_view trimmedBytes) const {
  TLineFields fields(trimmedBytes);
  return FieldsVerdict(fields);
}

// The record has a text for field k (4 to 12) when the parse reaches it: a
// usable action code and no empty field from 4 on before k.
template <typename Fields>
bool TLineFilter::TextInFields(const TFieldText& test, Fields& fields,
                               const std::uint64_t* hits) const {
  // Where each field's first byte that may start the text lies.
  std::array<std::size_t, 2> firstHits{};
  if (hits) {
    // Most lines hold neither of the first bytes in the fields read.
    const char* const line = fields.Field(0).data();
    bool any = false;
    for (int i = 0; i < test.fieldCount; ++i) {
      const std::string_view field = fields.Field(test.fields[i]);
      firstHits[i] = FirstBitIn(hits, static_cast<std::size_t>(field.data() - line), field.size());
      any |= firstHits[i] < field.size();
    }
    if (!any) return false;
  }
  if (RawActionCode(fields) < 0) return false;
  int reached = 4;
  for (int i = 0; i < test.fieldCount; ++i) {
    const int k = test.fields[i];
    if (!fields.NoneEmpty(reached, k)) return false;
    reached = k;
    if (test.search.FieldHolds(fields.Field(k), firstHits[i])) return true;
  }
  return false;
}

bool TLineFilter::HitBytes(char& a, char& b) const {
  if (fieldTexts_.empty()) return false;
  a = fieldTexts_[0].search.FirstByte();
  b = fieldTexts_[0].search.OtherFirstByte();
  return true;
}

TLineVerdict TLineFilter::FieldsVerdict(TLineFields& fields) const {
  return Verdict(fields, nullptr);
}

TLineVerdict TLineFilter::FieldsVerdict(const TMaskedFields& fields,
                                        const std::uint64_t* hits) const {
  return Verdict(fields, hits);
}

template <typename Fields>
TLineVerdict TLineFilter::Verdict(Fields& fields, const std::uint64_t* hits) const {
  constexpr TLineVerdict kReject = TLineVerdict::Reject;
  if (testAction_ && !ActionChecked(RawActionCode(fields))) return kReject;
  if (!itemIds_.empty()) {
    // The ID read is 0 or field 9's value, which alone is quick to find.
    if (nonzeroIds_) {
      const std::string_view idField = fields.Field(9);
      for (const TIdLead& lead : idLeads_) {
        if (lead.RulesOut(idField)) return kReject;
      }
      const std::int32_t value = idField.empty() ? 0 : FieldInt(fields, 9, 0);
      for (const std::int32_t wanted : itemIds_) {
        if (value != wanted) return kReject;
      }
    }
    const std::int32_t id = RawItemId(fields);
    for (const std::int32_t wanted : itemIds_) {
      if (id != wanted) return kReject;
    }
  }
  for (const TFieldNeedle& test : fieldNeedles_) {
    bool found = false;
    for (int i = 0; i < test.fieldCount && !found; ++i) {
      const std::string_view field = fields.Field(test.fields[i]);
      const char* const end = field.data() + field.size();
      found = test.needle.Find(field.data(), end) != end;
    }
    if (!found) return kReject;
  }
  for (const TFieldText& test : fieldTexts_) {
    if (!TextInFields(test, fields, &test == fieldTexts_.data() ? hits : nullptr)) return kReject;
  }
  return decidesAll_ ? TLineVerdict::Accept : TLineVerdict::Unsure;
}

// Every field is a piece of the line and upper-casing maps each code unit on
// its own, so a line whose upper-cased text lacks a condition's text has no
// field that contains it.
bool TLineFilter::TextCanMatch(std::u16string_view trimmedLine) const {
  for (const std::u16string& text : upperTexts_) {
    if (!ContainsUpperText(trimmedLine, text)) return false;
  }
  return true;
}
