#include "logdata/scan/line_filter.h"

#include "logdata/actions.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"

TLineFilter::TLineFilter(const TSearchCondition& cond1, const TSearchCondition& cond2) {
  for (const TSearchCondition* cond : {&cond1, &cond2}) {
    if (cond->kind <= 0 || cond->text.empty()) continue;
    switch (CondKindInfo(cond->kind).test) {
      case TCondTest::Contains: upperTexts_.push_back(cond->upperText); break;
      case TCondTest::Number: itemIds_.push_back(cond->itemId); break;
      case TCondTest::None: break;
    }
  }
  // Without "全部动作" only records of checked actions pass.
  testAction_ = !g_CmdList[0].Check;
  for (std::size_t code = 0; code < checkedCodes_.size(); ++code) {
    checkedCodes_[code] = IsActChecked(static_cast<std::int32_t>(code));
  }
}

bool TLineFilter::ActionChecked(std::int32_t code) const {
  if (code >= 0 && static_cast<std::size_t>(code) < checkedCodes_.size()) {
    return checkedCodes_[static_cast<std::size_t>(code)];
  }
  return IsActChecked(code);
}

bool TLineFilter::BytesCanMatch(std::string_view trimmedBytes) const {
  if (testAction_ && !ActionChecked(RawActionCode(trimmedBytes))) return false;
  if (!itemIds_.empty()) {
    const std::int32_t id = RawItemId(trimmedBytes);
    for (const std::int32_t wanted : itemIds_) {
      if (id != wanted) return false;
    }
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
