#include "logdata/scan/line_filter.h"

#include <algorithm>

#include "logdata/actions.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"

namespace {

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
        std::optional<TNeedle> needle = TNeedle::ForText(cond->upperText);
        if (needle && count > 0) fieldNeedles_.push_back({std::move(*needle), numbers, count});
        break;
      }
      case TCondTest::Number: itemIds_.push_back(cond->itemId); break;
      case TCondTest::None: break;
    }
  }
  nonzeroIds_ = std::find(itemIds_.begin(), itemIds_.end(), 0) == itemIds_.end();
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
}

bool TLineFilter::ActionChecked(std::int32_t code) const {
  if (code >= 0 && static_cast<std::size_t>(code) < checkedCodes_.size()) {
    return checkedCodes_[static_cast<std::size_t>(code)];
  }
  return IsActChecked(code);
}

// A field's text is the decoding of its bytes (up to a NUL), so a field whose
// upper-cased text holds a condition's text holds its needle's bytes.
bool TLineFilter::BytesCanMatch(std::string_view trimmedBytes) const {
  TLineFields fields(trimmedBytes);
  return FieldsCanMatch(fields);
}

bool TLineFilter::FieldsCanMatch(TLineFields& fields) const {
  if (testAction_ && !ActionChecked(RawActionCode(fields))) return false;
  if (!itemIds_.empty()) {
    // The ID read is 0 or field 9's value, which alone is quick to find.
    if (nonzeroIds_) {
      const std::string_view field9 = fields.Field(9);
      const std::int32_t value = field9.empty() ? 0 : FieldBytesToInt(field9, 0);
      for (const std::int32_t wanted : itemIds_) {
        if (value != wanted) return false;
      }
    }
    const std::int32_t id = RawItemId(fields);
    for (const std::int32_t wanted : itemIds_) {
      if (id != wanted) return false;
    }
  }
  for (const TFieldNeedle& test : fieldNeedles_) {
    bool found = false;
    for (int i = 0; i < test.fieldCount && !found; ++i) {
      const std::string_view field = fields.Field(test.fields[i]);
      const char* const end = field.data() + field.size();
      found = test.needle.Find(field.data(), end) != end;
    }
    if (!found) return false;
  }
  return true;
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
