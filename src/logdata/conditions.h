#pragma once
// Search conditions and the acceptance of a parsed record.

#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/condition_kinds.h"
#include "logdata/log_record.h"

bool MatchCondition(TCondKind kind, std::u16string_view text, const TLogData& rec);
// The whole filter of a query: the action test, then condition 1, then 2.
bool AcceptLogData(const TLogData& rec, TCondKind kind1, std::u16string_view text1, TCondKind kind2,
                   std::u16string_view text2);

// A condition prepared once per query: the text upper-cased and, for the item
// ID, converted; matching it gives the same result as MatchCondition.
struct TSearchCondition {
  TCondKind kind = ckNone;
  std::u16string text;
  std::u16string upperText;
  std::int32_t itemId = -1;
};
TSearchCondition PrepareCondition(TCondKind kind, std::u16string_view text);
bool MatchCondition(const TSearchCondition& cond, const TLogData& rec);
bool AcceptLogData(const TLogData& rec, const TSearchCondition& cond1,
                   const TSearchCondition& cond2);
// The same tests on a record whose texts live elsewhere.
bool MatchCondition(const TSearchCondition& cond, const TLogDataView& rec);
bool AcceptLogData(const TLogDataView& rec, const TSearchCondition& cond1,
                   const TSearchCondition& cond2);
