#pragma once
// Paths in the platform's native form (UTF-8 bytes on Linux) and their text form.

#include <string>
#include <string_view>

namespace platform {

using NativePath = std::string;

// The path separator: the trailing-separator rule and the day folders use it.
inline constexpr char kPathSeparator = '/';
inline constexpr char16_t kPathSeparatorText = u'/';

// UTF-16 text of a native path for display; bytes that are not UTF-8 become U+FFFD.
std::u16string PathToText(std::string_view path);
// Native path of a text (UTF-8); unpaired surrogates become U+FFFD.
NativePath TextToPath(std::u16string_view text);

// UTF-8 encoding of a text, for messages and standard output.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view utf8);

}  // namespace platform
