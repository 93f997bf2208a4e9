#pragma once
// UTF-8 form of texts, for messages and standard output.

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Bytes that are no valid UTF-8 become U+FFFD.
std::u16string FromUtf8(std::string_view utf8);

}  // namespace platform
