/*
 * Holds the action table and looks codes up in it by a linear search. A code is not an index: 17
 * and 18 are absent, 35 is followed by 111, and code 19 sits at index 18.
 */
#include "logdata/actions.h"

TCmd g_CmdList[kCmdCount] = {
    {-1, true, u"全部动作"},
    {0, true, u"取回物品"},
    {1, true, u"存放物品"},
    {2, true, u"炼制物品"},
    {3, true, u"持久消失"},
    {4, true, u"捡取物品"},
    {5, true, u"制造物品"},
    {6, true, u"销毁物品"},
    {7, true, u"扔掉物品"},
    {8, true, u"交易物品"},
    {9, true, u"购买物品"},
    {10, true, u"出售物品"},
    {11, true, u"使用物品"},
    {12, true, u"人物升级"},
    {13, true, u"减少金币"},
    {14, true, u"增加金币"},
    {15, true, u"死亡掉落"},
    {16, true, u"掉落物品"},
    {19, true, u"人物死亡"},
    {20, true, u"升级成功"},
    {21, true, u"升级失败"},
    {22, true, u"城堡取钱"},
    {23, true, u"城堡存钱"},
    {24, true, u"升级取回"},
    {25, true, u"武器升级"},
    {26, true, u"背包减少"},
    {27, true, u"改变城主"},
    {28, true, u"元宝寄售"},
    {29, true, u"取回元宝寄售物品"},
    {30, true, u"购买元宝寄售物品"},
    {31, true, u"物品放入个人商店出售"},
    {32, true, u"物品放入个人商店仓库"},
    {33, true, u"取回个人商店物品"},
    {34, true, u"购买个人商店物品"},
    {35, true, u"购买商铺物品"},
    {111, true, u"元宝改变"},
    {112, true, u"能量改变"},
    {113, true, u"金刚石改变"},
    {114, true, u"灵符改变"},
};

std::u16string_view GetActName(std::int32_t code) {
  // Without this test -1 would find entry 0 and return the name of the all-actions switch.
  if (code < 0) return u"无法分析";
  for (const TCmd& entry : g_CmdList) {
    if (entry.Cmd == code) return entry.Text;
  }
  return u"无法分析";
}

// Entry 0 has no say here, since negative codes are turned away; callers that honour the
// all-actions switch test it themselves.
bool IsActChecked(std::int32_t code) {
  if (code < 0) return false;
  for (const TCmd& entry : g_CmdList) {
    if (entry.Cmd == code && entry.Check) return true;
  }
  return false;
}
