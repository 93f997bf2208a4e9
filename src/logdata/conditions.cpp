#include "logdata/conditions.h"

#include "logdata/actions.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"

namespace {

template <typename Record>
bool PassesActionTest(const Record& rec) {
  return g_CmdList[0].Check || IsActChecked(rec.nAct);
}

template <typename Record>
bool MatchPrepared(const TSearchCondition& cond, const Record& rec) {
  if (cond.kind <= 0 || cond.text.empty()) return true;
  switch (cond.kind) {
    case ckCharName:
    case ckObjectName:
      return ContainsUpperText(rec.sObjectName, cond.upperText) ||
             ContainsUpperText(rec.sActObjectName, cond.upperText);
    case ckItemName:
      return ContainsUpperText(rec.sItemName, cond.upperText);
    case ckItemId:
      return rec.nCount == cond.itemId;
    case ckMapName:
      return ContainsUpperText(rec.sMapName, cond.upperText);
    default:
      return true;
  }
}

template <typename Record>
bool AcceptPrepared(const Record& rec, const TSearchCondition& cond1,
                    const TSearchCondition& cond2) {
  return PassesActionTest(rec) && MatchPrepared(cond1, rec) && MatchPrepared(cond2, rec);
}

}  // namespace

bool MatchCondition(TCondKind kind, std::u16string_view text, const TLogData& rec) {
  if (kind <= 0 || text.empty()) return true;
  switch (kind) {
    case ckCharName:
    case ckObjectName:
      return ContainsText(rec.sObjectName, text) || ContainsText(rec.sActObjectName, text);
    case ckItemName:
      return ContainsText(rec.sItemName, text);
    case ckItemId:
      return rec.nCount == StrToIntDef(text, -1);
    case ckMapName:
      return ContainsText(rec.sMapName, text);
    default:
      return true;
  }
}

bool AcceptLogData(const TLogData& rec, TCondKind kind1, std::u16string_view text1,
                   TCondKind kind2, std::u16string_view text2) {
  return PassesActionTest(rec) && MatchCondition(kind1, text1, rec) &&
         MatchCondition(kind2, text2, rec);
}

TSearchCondition PrepareCondition(TCondKind kind, std::u16string_view text) {
  TSearchCondition cond;
  cond.kind = kind;
  cond.text = std::u16string(text);
  cond.upperText = platform::UpperCopy(text);
  cond.itemId = StrToIntDef(text, -1);
  return cond;
}

bool MatchCondition(const TSearchCondition& cond, const TLogData& rec) {
  return MatchPrepared(cond, rec);
}

bool AcceptLogData(const TLogData& rec, const TSearchCondition& cond1,
                   const TSearchCondition& cond2) {
  return AcceptPrepared(rec, cond1, cond2);
}

bool MatchCondition(const TSearchCondition& cond, const TLogDataView& rec) {
  return MatchPrepared(cond, rec);
}

bool AcceptLogData(const TLogDataView& rec, const TSearchCondition& cond1,
                   const TSearchCondition& cond2) {
  return AcceptPrepared(rec, cond1, cond2);
}
