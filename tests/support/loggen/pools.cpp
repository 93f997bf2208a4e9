/*
 * Builds the value pools once and hands out the same object from then on. The tables are UTF-16
 * literals; MakePools encodes them as code page 936 bytes, adds the generated character names, and
 * then checks that the probe texts occur in the map and item pools as often as expected. The names
 * come from a fixed seed, so they depend on the name tables, their order and the sequence of
 * random draws: a change to any of these changes the names and with them the generated trees. A
 * failed check throws out of Pools.
 */
#include "loggen/pools.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "loggen/rng.h"
#include "platform/code_page.h"

namespace loggen {
namespace {

// Exactly two entries may contain 盟重, here 盟重土城 and 盟重省; a third would make CheckProbe throw.
constexpr std::u16string_view kMaps[] = {
    u"比奇城",   u"比奇省",   u"盟重土城", u"盟重省",   u"沃玛寺庙", u"祖玛寺庙", u"封魔谷",
    u"白日门",   u"苍月岛",   u"毒蛇山谷", u"银杏山谷", u"骷髅洞",   u"僵尸洞",   u"石墓",
    u"赤月峡谷", u"牛魔寺庙", u"魔龙城",   u"将军坟",   u"死亡棺材", u"沙巴克",   u"皇宫",
    u"边界村",   u"兽人古墓", u"未知暗殿", u"蜈蚣洞",   u"祖玛阁",   u"沃玛森林", u"Arena01",
};

// 屠龙 must stay in exactly one entry. Chinese characters take two bytes in code page 936 and ASCII
// ones take one, so an entry such as 金创药(小量) mixes both widths.
constexpr std::u16string_view kItems[] = {
    u"屠龙",         u"裁决之杖",     u"骨玉权杖",     u"嗜魂法杖",       u"龙纹剑",
    u"炼狱",         u"井中月",       u"无极棍",       u"命运之刃",       u"逍遥扇",
    u"银蛇",         u"凝霜",         u"修罗",         u"木剑",           u"铁剑",
    u"青铜剑",       u"八荒",         u"乌木剑",       u"短剑",           u"匕首",
    u"圣战头盔",     u"法神头盔",     u"天尊头盔",     u"圣战项链",       u"法神项链",
    u"天尊项链",     u"圣战手镯",     u"法神手镯",     u"天尊手镯",       u"圣战戒指",
    u"法神戒指",     u"天尊戒指",     u"绿色项链",     u"灯笼项链",       u"骷髅戒指",
    u"麻痹戒指",     u"护身戒指",     u"复活戒指",     u"隐身戒指",       u"传送戒指",
    u"祈祷之刃",     u"祈祷头盔",     u"金创药(小量)", u"金创药(中量)",   u"强效金创药",
    u"魔法药(小量)", u"魔法药(中量)", u"强效魔法药",   u"太阳水",         u"强效太阳水",
    u"万年雪霜",     u"疗伤药",       u"地牢逃脱卷",   u"随机传送卷",     u"回城卷",
    u"行会回城卷",   u"祝福油",       u"修复油",       u"战神油",         u"金条",
    u"金砖",         u"金盒",         u"黑铁矿石",     u"铜矿",           u"银矿",
    u"金矿",         u"护身符",       u"超级护身符",   u"灰色药粉(少量)", u"黄色药粉(少量)",
    u"重盔甲(男)",   u"重盔甲(女)",   u"魔法长袍(男)", u"魔法长袍(女)",   u"灵魂战衣(男)",
    u"天魔神甲",     u"法神披风",     u"天师长袍",     u"圣战宝甲",       u"布衣(男)",
    u"GoldBar",      u"EXP-Potion",   u"VIP Card",     u"Ticket-A",       u"Lucky Box",
};

constexpr std::u16string_view kNpcs[] = {
    u"仓库管理员", u"铁匠",       u"药店老板",   u"杂货商",   u"首饰店老板",
    u"书店老板",   u"服装店老板", u"武器店老板", u"比奇城主", u"寄售商人",
};

constexpr std::u16string_view kZones[] = {u"龙腾一区", u"龙腾二区", u"凤舞三区", u"王者归来"};

constexpr std::u16string_view kSurnames[] = {
    u"王",   u"李",   u"张",   u"刘",   u"陈",   u"杨",   u"赵",   u"黄",   u"周",   u"吴",
    u"徐",   u"孙",   u"胡",   u"朱",   u"高",   u"林",   u"何",   u"郭",   u"马",   u"罗",
    u"梁",   u"宋",   u"郑",   u"谢",   u"韩",   u"唐",   u"冯",   u"于",   u"董",   u"萧",
    u"程",   u"曹",   u"袁",   u"邓",   u"许",   u"傅",   u"沈",   u"曾",   u"彭",   u"吕",
    u"苏",   u"卢",   u"蒋",   u"蔡",   u"贾",   u"丁",   u"魏",   u"薛",   u"叶",   u"余",
    u"潘",   u"杜",   u"戴",   u"夏",   u"钟",   u"汪",   u"田",   u"任",   u"姜",   u"范",
    u"欧阳", u"司徒", u"慕容", u"上官", u"诸葛", u"东方", u"独孤", u"南宫", u"西门", u"公孙",
};

constexpr std::u16string_view kGivenChars[] = {
    u"伟", u"芳", u"娜", u"敏", u"静", u"丽", u"强", u"磊", u"军", u"洋", u"勇", u"艳",
    u"杰", u"娟", u"涛", u"明", u"超", u"秀", u"霞", u"平", u"刚", u"英", u"华", u"玉",
    u"萍", u"红", u"玲", u"飞", u"龙", u"天", u"云", u"风", u"雪", u"月", u"星", u"辰",
    u"剑", u"刀", u"影", u"魂", u"霸", u"狂", u"战", u"神", u"魔", u"血", u"冷", u"寒",
    u"冰", u"火", u"炎", u"雷", u"电", u"傲", u"笑", u"无", u"情", u"心", u"梦", u"幻",
    u"逍", u"遥", u"浪", u"子", u"孤", u"独", u"绝", u"世", u"皇", u"君", u"侠", u"客",
};

// Lower-case ASCII only: MakeLatinName capitalises the first letter by arithmetic and widens the
// bytes to UTF-16 one by one.
constexpr const char* kLatinSyllables[] = {
    "ka", "ze", "ro",  "mi", "lu",  "dan", "tor", "vin", "rax",  "el",  "sha", "dow",
    "fi", "re", "bla", "de", "mor", "kai", "xen", "ly",  "thor", "gar", "ny",  "sol",
};

// N is deduced from the table, so a new entry needs no count. The order is kept, which CheckProbe
// relies on when it pairs encoded[i] with texts[i].
template <std::size_t N>
std::vector<std::string> Encode(const std::u16string_view (&texts)[N]) {
  std::vector<std::string> out;
  out.reserve(N);
  for (auto text : texts) out.push_back(platform::ToAnsi(text));
  return out;
}

// Folds only a to z; Chinese characters and digits pass unchanged, so Kaze42 becomes KAZE42.
std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

// Whether `entry` would be found by a search for `probe`, as text or as bytes.
bool HitsProbe(std::u16string_view entry, std::u16string_view probe) {
  if (Upper(entry).find(Upper(probe)) != std::u16string::npos) return true;
  // A byte search can hit where the text search does not: a match may begin at the second byte of
  // one Chinese character and run into the next.
  return platform::ToAnsi(entry).find(platform::ToAnsi(probe)) != std::string::npos;
}

std::u16string MakeChineseName(TRng& rng) {
  std::u16string name(kSurnames[rng.Below(std::size(kSurnames))]);
  // Two given characters for about 70% of these names, one for the rest.
  const int given = rng.Chance(700) ? 2 : 1;
  for (int i = 0; i < given; ++i) name += kGivenChars[rng.Below(std::size(kGivenChars))];
  return name;
}

std::u16string MakeLatinName(TRng& rng) {
  std::string name;
  // Below(2) yields 0 or 1, hence two or three syllables. For example ka and ze give Kaze, or
  // Kaze42 when a number from 0 to 99 is added.
  const int syllables = 2 + static_cast<int>(rng.Below(2));
  for (int i = 0; i < syllables; ++i)
    name += kLatinSyllables[rng.Below(std::size(kLatinSyllables))];
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  if (rng.Chance(400)) name += std::to_string(rng.Below(100));
  return std::u16string(name.begin(), name.end());
}

std::vector<std::string> MakeNames() {
  std::vector<std::u16string> probes{std::u16string(kProbeCharName)};
  std::vector<std::string> names{platform::ToAnsi(kProbeCharName)};
  std::unordered_set<std::u16string> seen{std::u16string(kProbeCharName)};
  TRng rng(0x6C6F6771756572ull);  // fixed: the pool is the same for every seed
  // Ends only because far more names can be formed than are needed: 70 surnames with two of 72
  // given characters alone make 70 * 72 * 72 = 362880 combinations. The probe name at index 0
  // counts towards the pool size.
  while (names.size() < kNamePoolSize) {
    std::u16string name = rng.Chance(700) ? MakeChineseName(rng) : MakeLatinName(rng);
    if (!seen.insert(name).second || HitsProbe(name, kProbeCharName)) continue;
    names.push_back(platform::ToAnsi(name));
  }
  return names;
}

// Counts the entries that contain the probe, not the occurrences within an entry. `encoded` must
// hold at least `count` elements, in the order of `texts`.
void CheckProbe(const std::vector<std::string>& encoded, const std::u16string_view* texts,
                std::size_t count, std::u16string_view probe, std::size_t expected) {
  std::size_t hits = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool text = Upper(texts[i]).find(Upper(probe)) != std::u16string::npos;
    const bool bytes = encoded[i].find(platform::ToAnsi(probe)) != std::string::npos;
    if (text != bytes) throw std::logic_error("probe text and bytes disagree");
    hits += text;
  }
  if (hits != expected) throw std::logic_error("probe count in pool changed");
}

TPools MakePools() {
  TPools pools;
  pools.maps = Encode(kMaps);
  pools.items = Encode(kItems);
  pools.npcs = Encode(kNpcs);
  pools.zones = Encode(kZones);
  pools.names = MakeNames();
  pools.gold = platform::ToAnsi(u"金币");
  pools.balanceItems[0] = platform::ToAnsi(u"元宝");
  pools.balanceItems[1] = platform::ToAnsi(u"能量");
  pools.balanceItems[2] = platform::ToAnsi(u"金刚石");
  pools.balanceItems[3] = platform::ToAnsi(u"灵符");
  pools.probeName = platform::ToAnsi(kProbeCharName);
  // The names need no such check, since MakeNames has already rejected those that hit the probe.
  CheckProbe(pools.maps, kMaps, std::size(kMaps), kProbeMapName, 2);
  CheckProbe(pools.items, kItems, std::size(kItems), kProbeItemName, 1);
  return pools;
}

}  // namespace

const TPools& Pools() {
  // Concurrent first callers wait for a single build. If MakePools throws, the object stays
  // unbuilt and the next call tries again.
  static const TPools pools = MakePools();
  return pools;
}

}  // namespace loggen
