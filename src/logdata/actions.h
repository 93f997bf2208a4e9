#pragma once
// The action table: display names of the action codes and the checked actions.

#include <cstdint>
#include <string_view>

struct TCmd {
  std::int32_t Cmd;
  bool Check;
  std::u16string_view Text;
};

inline constexpr int kCmdCount = 39;
// Entry 0 is the all-actions switch "全部动作" (code -1).
extern TCmd g_CmdList[kCmdCount];

// The entry's text for `code`, or "无法分析" for a negative or unknown code.
std::u16string_view GetActName(std::int32_t code);
// False for a negative code; otherwise whether an entry has `code` and is checked.
bool IsActChecked(std::int32_t code);
