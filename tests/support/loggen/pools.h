#pragma once
// The fixed value pools of the generated log lines, in code page 936 bytes.
// They do not depend on the run's seed, so the match rate of a query follows
// from the pools alone:
//   - a line's character name (field 7) is drawn uniformly from `names`, and
//     its other party (field 11) is a name drawn the same way on a quarter of
//     the lines; one name (the probe below included) therefore matches a
//     character-name condition on about (1 + 1/4) / kNamePoolSize lines,
//     one line in three thousand;
//   - no other pool entry contains the probe texts, neither as UTF-16 text
//     nor as code page 936 bytes, so a byte search and a text search agree.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loggen {

inline constexpr std::size_t kNamePoolSize = 3750;

// Probe values for benchmarks and tests.
inline constexpr std::u16string_view kProbeCharName = u"令狐冲霄";  // one of `names`
inline constexpr std::u16string_view kProbeItemName = u"屠龙";      // one of `items`
inline constexpr std::u16string_view kProbeMapName = u"盟重";       // in two map names
// Never drawn at random: placed once per day folder (see the tree writer).
inline constexpr std::int32_t kProbeItemId = 1357924680;

struct TPools {
  std::vector<std::string> maps;
  std::vector<std::string> names;
  std::vector<std::string> items;
  std::vector<std::string> npcs;   // other parties that are no character
  std::vector<std::string> zones;  // field 2
  std::string gold;                // item name of the gold actions
  std::string balanceItems[4];     // item names of the actions 111 to 114
  std::string probeName;           // kProbeCharName in code page 936
};

// Built on first use; the same on every call.
const TPools& Pools();

}  // namespace loggen
