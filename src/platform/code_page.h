#pragma once
// Conversion between the log files' code page 936 (ICU "windows-936-2000",
// GBK) and UTF-16. Reading and export use the same converter.

#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-16 form of `bytes` to `out`. Bytes that do not decode are
// replaced, never refused. Runs of ASCII bytes are widened without the converter.
void AppendFromAnsi(std::string_view bytes, std::u16string& out);
std::u16string FromAnsi(std::string_view bytes);

// Code page 936 form of `text`; a character the code page lacks becomes "?".
std::string ToAnsi(std::u16string_view text);
void AppendToAnsi(std::u16string_view text, std::string& out);

}  // namespace platform
