/*
 * Maps each condition kind to its test, field, marker rule and prompt through a constant table.
 * Kinds 1 and 4 differ only in the prompt.
 */
#include "logdata/condition_kinds.h"

#include <array>

namespace {

constexpr TCondKindInfo kAnyRecord{TCondTest::None, TCondField::None, TMarkerRule::None,
                                   u"请输入查询条件 ！！！"};

// Indexed by kind.
constexpr std::array<TCondKindInfo, 6> kKinds{{
    kAnyRecord,
    {TCondTest::Contains, TCondField::Names, TMarkerRule::TextBytes,
     u"请输入查询的人物名称 ！！！"},
    {TCondTest::Contains, TCondField::ItemName, TMarkerRule::TextBytes,
     u"请输入查询的物品名称 ！！！"},
    {TCondTest::Number, TCondField::None, TMarkerRule::ItemIdDigits, u"请输入查询的物品ID ！！！"},
    {TCondTest::Contains, TCondField::Names, TMarkerRule::TextBytes,
     u"请输入查询的交易对象 ！！！"},
    {TCondTest::Contains, TCondField::MapName, TMarkerRule::TextBytes,
     u"请输入查询的地图名称 ！！！"},
}};

}  // namespace

const TCondKindInfo& CondKindInfo(TCondKind kind) {
  // The negative test guards the cast, and kinds past the table also get the entry that passes
  // every record.
  if (kind < 0 || static_cast<std::size_t>(kind) >= kKinds.size()) return kAnyRecord;
  return kKinds[static_cast<std::size_t>(kind)];
}
