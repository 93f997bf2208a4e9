/*
 * Decides whether a record passes the action checks and both search conditions. One path takes
 * kind and text and converts the text on each call; the other takes a TSearchCondition from
 * PrepareCondition, which does that work once for many records. Both must give the same answer, so
 * a change to one matching function belongs in the other too.
 */
#include "logdata/conditions.h"

#include "logdata/actions.h"
#include "logdata/text_utils.h"
#include "platform/case_map.h"

namespace {

template <typename Record>
bool PassesActionTest(const Record& rec) {
  // With entry 0 checked every record passes, even one whose code is not in the table.
  return g_CmdList[0].Check || IsActChecked(rec.nAct);
}

// Whether one of the record's texts that `field` names passes `holds`.
template <typename Record, typename Holds>
bool AnyFieldHolds(TCondField field, const Record& rec, Holds holds) {
  switch (field) {
    // Either name is enough, which is why the character and other-party kinds find the same
    // records.
    case TCondField::Names: return holds(rec.sObjectName) || holds(rec.sActObjectName);
    case TCondField::ItemName: return holds(rec.sItemName);
    case TCondField::MapName: return holds(rec.sMapName);
    case TCondField::None: break;
  }
  return true;
}

template <typename Record>
bool MatchPrepared(const TSearchCondition& cond, const Record& rec) {
  // An empty text matches everything, whatever the kind, so an unused condition never rejects a
  // record.
  if (cond.kind <= 0 || cond.text.empty()) return true;
  const TCondKindInfo& info = CondKindInfo(cond.kind);
  switch (info.test) {
    case TCondTest::Contains:
      return AnyFieldHolds(info.field, rec, [&](std::u16string_view field) {
        // The needle is already upper-cased by PrepareCondition; only the field still varies from
        // record to record.
        return ContainsUpperText(field, cond.upperText);
      });
    case TCondTest::Number: return rec.nCount == cond.itemId;
    case TCondTest::None: break;
  }
  return true;
}

template <typename Record>
bool AcceptPrepared(const Record& rec, const TSearchCondition& cond1,
                    const TSearchCondition& cond2) {
  return PassesActionTest(rec) && MatchPrepared(cond1, rec) && MatchPrepared(cond2, rec);
}

}  // namespace

bool MatchCondition(TCondKind kind, std::u16string_view text, const TLogData& rec) {
  if (kind <= 0 || text.empty()) return true;
  const TCondKindInfo& info = CondKindInfo(kind);
  switch (info.test) {
    case TCondTest::Contains:
      return AnyFieldHolds(info.field, rec,
                           [&](std::u16string_view field) { return ContainsText(field, text); });
    // A text that is no number becomes -1 and so matches just the records whose nCount is -1.
    case TCondTest::Number: return rec.nCount == StrToIntDef(text, -1);
    case TCondTest::None: break;
  }
  return true;
}

bool AcceptLogData(const TLogData& rec, TCondKind kind1, std::u16string_view text1, TCondKind kind2,
                   std::u16string_view text2) {
  return PassesActionTest(rec) && MatchCondition(kind1, text1, rec) &&
         MatchCondition(kind2, text2, rec);
}

// Fills both the upper-cased text and the number whatever the kind is; MatchPrepared then picks
// the one its test needs.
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
