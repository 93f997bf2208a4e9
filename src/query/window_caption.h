#pragma once
// The main window's caption.

#include <string>
#include <string_view>

// Shown in the caption between "[" and "]".
inline constexpr std::u16string_view kProductWebAddress = u"www.zorvik.example";
// Put in front of the caption when the window is created.
inline constexpr std::u16string_view kCaptionPrefix = u"(64位)";

// The caption the window is designed with: the name, a blank, the web address in brackets.
inline std::u16string DesignCaption() {
  return std::u16string(u"Zorvik引擎日记查询工具 [") + std::u16string(kProductWebAddress) + u"]";
}
