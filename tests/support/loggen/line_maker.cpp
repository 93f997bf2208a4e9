/*
 * Generates synthetic log lines of thirteen TAB-separated fields, numbered 0 to 12 in the comments
 * below. AppendBody builds the fields without a line ending, and AppendLine closes them with CR
 * LF. AppendEdgeCaseLine takes such a body apart, disturbs it in one randomly chosen way and joins
 * it again, while AppendMixedLines interleaves both kinds. The random generator and the sequence
 * number live in the line maker and advance from call to call, so a line depends on the calls made
 * before it.
 */
#include "loggen/line_maker.h"

#include <array>
#include <charconv>
#include <iterator>
#include <vector>

#include "loggen/pools.h"

namespace loggen {
namespace {

// The weight is relative to the sum of the table, so rows can be added or changed without
// rebalancing the others. The code is text because some entries are not numbers.
struct TActionWeight {
  const char* code;
  std::uint32_t weight;
};

// Item actions are the bulk; the balance actions 111-114 a few percent; codes
// that have no table entry (17, 115) or are no valid code (-1, abc) are rare.
constexpr TActionWeight kActions[] = {
    {"0", 500},   {"1", 500},  {"2", 150},  {"3", 300},  {"4", 1200},  {"5", 150},  {"6", 200},
    {"7", 400},   {"8", 300},  {"9", 700},  {"10", 600}, {"11", 1200}, {"12", 150}, {"13", 350},
    {"14", 350},  {"15", 150}, {"16", 300}, {"19", 150}, {"20", 60},   {"21", 60},  {"22", 20},
    {"23", 20},   {"24", 40},  {"25", 40},  {"26", 100}, {"27", 5},    {"28", 60},  {"29", 30},
    {"30", 40},   {"31", 50},  {"32", 30},  {"33", 30},  {"34", 40},   {"35", 60},  {"111", 200},
    {"112", 120}, {"113", 80}, {"114", 80}, {"17", 4},   {"115", 4},   {"-1", 4},   {"abc", 4},
};

constexpr std::size_t kActionCount = std::size(kActions);

// Running sums of the weights, computed at compile time. The first bounds are 500, 1000, 1150,
// 1450 and 2650, and the last one equals total.
struct TActionTable {
  std::array<std::uint32_t, kActionCount> bounds{};
  std::uint32_t total = 0;
  constexpr TActionTable() {
    for (std::size_t i = 0; i < kActionCount; ++i) {
      total += kActions[i].weight;
      bounds[i] = total;
    }
  }
};
constexpr TActionTable kActionTable;

// Takes the first entry whose bound is above r: r = 1000 passes 500 and 1000 and stops at 1150,
// which is code "2". The loop has no index check; it ends because r is below total, the last
// bound.
const TActionWeight& PickAction(TRng& rng) {
  const std::uint32_t r = rng.Below(kActionTable.total);
  std::size_t i = 0;
  while (kActionTable.bounds[i] <= r) ++i;
  return kActions[i];
}

void AppendNumber(std::string& out, std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
  // room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Expects 0 to 99; a larger value would give a first character that is no digit.
void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

template <class T>
const T& PickFrom(TRng& rng, const std::vector<T>& pool) {
  return pool[rng.Below(static_cast<std::uint32_t>(pool.size()))];
}

std::int32_t RandomItemId(TRng& rng) {
  std::int32_t id;
  if (rng.Chance(30)) {
    id = static_cast<std::int32_t>(rng.Between(1, 999));
  } else {
    id = static_cast<std::int32_t>(rng.Between(100000000, 2147483647));
  }
  // Flipping the lowest bit yields a neighbouring ID, so this function never returns the probe ID
  // by chance.
  return id == kProbeItemId ? id ^ 1 : id;
}

// Keeps empty fields, so "a", TAB, TAB, "b" gives three fields and the positions stay valid as
// field numbers. An empty line gives one empty field.
std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // For the last field tab is npos, and the oversized length makes substr stop at the end of the
    // line.
    fields.emplace_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

void AppendJoined(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    out += fields[i];
  }
}

}  // namespace

// Second 3725 becomes 01:02:05. The date is copied as given, and secondOfDay must not be negative.
void AppendDateTime(std::string& out, std::string_view date, int secondOfDay) {
  out += date;
  out += ' ';
  AppendTwoDigits(out, secondOfDay / 3600);
  out += ':';
  AppendTwoDigits(out, secondOfDay / 60 % 60);
  out += ':';
  AppendTwoDigits(out, secondOfDay % 60);
}

void TLineMaker::AppendLine(std::string& out, std::string_view date, int secondOfDay,
                            const TLineOverrides& overrides) {
  AppendBody(out, date, secondOfDay, overrides);
  out += "\r\n";
}

void TLineMaker::AppendBody(std::string& out, std::string_view date, int secondOfDay,
                            const TLineOverrides& overrides) {
  const TPools& pools = Pools();
  const std::uint64_t bits = rng_.Next();  // cheap independent choices

  out += "GS0";
  out += static_cast<char>('1' + bits % 3);
  out += '\t';
  ++sequence_;
  // The number advances even when the field is left empty, about one line in 50, so the next line
  // shows a gap.
  if ((bits >> 8) % 50 != 0) AppendNumber(out, static_cast<std::int64_t>(sequence_));
  out += '\t';
  if ((bits >> 16) % 40 != 0) out += pools.zones[(bits >> 24) % pools.zones.size()];
  out += '\t';

  const TActionWeight& action = PickAction(rng_);
  // A forced item ID needs a line that parses up to field 9.
  const bool forced = overrides.itemId >= 0 || overrides.probeName;
  const char* code = action.code;
  // Only "-1" and "abc" in the table begin with these characters. A new code starting with either
  // would be replaced as well.
  if (forced && (code[0] == '-' || code[0] == 'a')) code = "4";
  out += code;
  out += '\t';
  out += PickFrom(rng_, pools.maps);
  out += '\t';
  AppendNumber(out, rng_.Below(800));
  out += '\t';
  AppendNumber(out, rng_.Below(800));
  out += '\t';
  out += overrides.probeName ? pools.probeName : PickFrom(rng_, pools.names);
  out += '\t';

  const std::string_view codeText(code);
  // The size is tested first, so the three index reads stay inside shorter codes such as "4".
  const bool balance = codeText.size() == 3 && codeText[0] == '1' && codeText[1] == '1' &&
                       codeText[2] >= '1' && codeText[2] <= '4';
  const bool gold = codeText == "13" || codeText == "14";
  std::int32_t itemId;
  if (balance) {
    out += pools.balanceItems[codeText[2] - '1'];
    itemId = static_cast<std::int32_t>(rng_.Between(1, 5000));
  } else if (gold) {
    out += pools.gold;
    itemId = static_cast<std::int32_t>(rng_.Between(1, 1000000));
  } else {
    out += PickFrom(rng_, pools.items);
    itemId = RandomItemId(rng_);
  }
  // Comes before the number is written and before the balance text below, so both use the forced
  // ID. A negative override means none.
  if (overrides.itemId >= 0) itemId = overrides.itemId;
  out += '\t';
  AppendNumber(out, itemId);
  out += '\t';

  if (balance) {
    const std::int64_t before = rng_.Between(0, 100000);
    AppendNumber(out, before);
    out += "->";
    // The ID field doubles as the amount of the change. A start of 300 and an amount of 500 give
    // "300->800" or "300->-200", so the result can be negative.
    AppendNumber(out, before + (rng_.Chance(500) ? itemId : -itemId));
  } else {
    const std::uint32_t flag = rng_.Below(100);
    // Out of 100 draws, 70 values give "0", 28 give "1" and 2 give "2".
    out += flag < 70 ? '0' : flag < 98 ? '1' : '2';
  }
  out += '\t';

  const std::uint32_t other = rng_.Below(1000);
  // Per thousand: 250 player names, 140 NPCs, 605 times "0" and 5 empty fields.
  if (other < 250) {
    out += PickFrom(rng_, pools.names);
  } else if (other < 390) {
    out += PickFrom(rng_, pools.npcs);
  } else if (other >= 995) {
    // empty: the parse of the line ends here
  } else {
    out += '0';
  }
  out += '\t';
  AppendDateTime(out, date, secondOfDay);
}

void TLineMaker::AppendMixedLines(std::string& out, std::string_view date, int count, int edgeEvery,
                                  int perSecond) {
  for (int i = 0; i < count; ++i) {
    if (i % edgeEvery == 0) {
      AppendEdgeCaseLine(out, date, i / perSecond);
    } else {
      AppendLine(out, date, i / perSecond);
    }
  }
}

void TLineMaker::AppendEdgeCaseLine(std::string& out, std::string_view date, int secondOfDay) {
  // A separate string, because out may already hold earlier lines that the split must not touch.
  std::string body;
  AppendBody(body, date, secondOfDay, {});
  std::vector<std::string> fields = SplitTabs(body);
  const char* ending = "\r\n";

  static constexpr const char* kNumbers[] = {
      "$6F",  "0x0B", "x1F", "0X0a", "$FFFFFFFF",        " 12", "+7", "-0", "12 ", "2147483648",
      "0012", "$",    "0x",  "--1",  "\xA3\xB1\xA3\xB2",  // full-width digits
  };
  // The bound must match the number of cases: 0 to 12 are labelled and 13 lands in default.
  switch (rng_.Below(14)) {
    case 0:  // fewer than four fields
      fields.resize(1 + rng_.Below(3));
      break;
    case 1:  // exactly four fields
      fields.resize(4);
      fields[3].assign(1, '5');
      break;
    case 2:  // only blanks and control characters
      fields = {std::string(" \x01\x1F  ", 5)};
      break;
    case 3:  // an empty field from field 3 on ends the parse there
      // Picks one of fields 3 to 12, which relies on the body having all thirteen.
      fields[3 + rng_.Below(10)].clear();
      break;
    case 4:  // empty fields 0 to 2
      fields[1].clear();
      fields[2].clear();
      break;
    case 5:  // NUL bytes inside a text field
      // The explicit length is needed because a NUL would otherwise end the literal. Inserting at
      // position 2 requires the field to have at least two bytes.
      fields[rng_.Chance(500) ? 7 : 8].insert(2, std::string("\0\0", 1 + rng_.Below(2)));
      break;
    case 6: ending = "\r"; break;
    case 7: ending = "\n"; break;
    case 8:  // hexadecimal and malformed numbers
      fields[3] = kNumbers[rng_.Below(std::size(kNumbers))];
      break;
    // Hits field 5 or field 9, a coordinate or the item ID.
    case 9: fields[5 + 4 * rng_.Below(2)] = kNumbers[rng_.Below(std::size(kNumbers))]; break;
    case 10:  // leading TABs and blanks before field 0
      // Goes straight into out, ahead of the joined fields, so the fields themselves stay
      // unchanged.
      out.append(1 + rng_.Below(3), '\t');
      if (rng_.Chance(500)) out += ' ';
      break;
    case 11:  // fields beyond field 12, some empty
      fields.emplace_back("extra");
      fields.emplace_back();
      fields.emplace_back("\xB6\xE0\xD3\xE0");  // 多余
      break;
    case 12:  // bytes that do not decode: a lone lead byte, 0x80, 0xFF
      fields[7] += rng_.Chance(500) ? "\x81" : "\x80\xFF";
      break;
    default:  // field 10 variants that are not exactly "1"
      fields[10] = rng_.Chance(500) ? "01" : " 1";
      break;
  }
  AppendJoined(out, fields);
  out += ending;
}

}  // namespace loggen
