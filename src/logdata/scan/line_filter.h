#pragma once
// The run's tests of one line before it is parsed. Each can only reject a line
// whose parsed record the acceptance test would reject as well; a line that
// passes them all is parsed and tested in full.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/conditions.h"
#include "logdata/scan/line_fields.h"
#include "logdata/scan/needle.h"

class TLineFilter {
 public:
  // Reads the action selection from g_CmdList.
  TLineFilter(const TSearchCondition& cond1, const TSearchCondition& cond2);

  // Tests on the trimmed bytes of a line: the action code, the item ID, and
  // the containment conditions' byte needles within the fields they read.
  bool BytesCanMatch(std::string_view trimmedBytes) const;
  // The same on the fields of the trimmed bytes.
  bool FieldsCanMatch(TLineFields& fields) const;
  // Whether BytesCanMatch tests anything.
  bool TestsBytes() const { return testAction_ || !itemIds_.empty() || !fieldNeedles_.empty(); }
  // The highest field number that FieldsCanMatch reads.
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

  std::vector<std::u16string> upperTexts_;  // of every containment condition
  std::vector<TFieldNeedle> fieldNeedles_;
  std::vector<std::int32_t> itemIds_;
  bool nonzeroIds_ = false;
  int lastField_ = 0;  // no ID in itemIds_ is 0
  bool testAction_ = false;
  std::array<bool, 256> checkedCodes_{};  // IsActChecked of the codes below 256
};
