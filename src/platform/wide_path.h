#pragma once
// NativePath in the UTF-16 form that the Windows W calls take (Windows only).

#include <string>
#include <string_view>

#include "platform/native_path.h"

namespace platform {

// The path's UTF-16 text, as given.
std::wstring WidePath(const NativePath& path);
// The full path in the "\\?\" form, so that paths longer than MAX_PATH work
// and names are taken as the folder holds them (no device names, no trimmed
// dots); device paths ("\\.\") stay as they are.
std::wstring SystemPath(const NativePath& path);
// SystemPath of `dir` with `name` appended exactly as it is spelled.
std::wstring SystemPathIn(const NativePath& dir, const NativePath& name);
NativePath PathFromWide(std::wstring_view wide);

}  // namespace platform
