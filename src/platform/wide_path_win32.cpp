/*
 * Converts between NativePath and the UTF-16 form of Windows. SystemPath makes a path absolute
 * before prefixing it, because Windows resolves no relative parts behind "\\?\". SystemPathIn adds
 * the name after that step, so the name itself is not normalized.
 */
#include <windows.h>

#include "platform/wide_path.h"

namespace platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

bool StartsWith(const std::wstring& text, std::wstring_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A result that fits is counted without its terminating zero; otherwise the size needed is
    // returned with it. A 300-character result gives 301 first, then 300 in the resized buffer.
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

}  // namespace

std::wstring WidePath(const NativePath& path) {
  const std::u16string text = PathToText(path);
  return std::wstring(text.begin(), text.end());
}

std::wstring SystemPath(const NativePath& path) {
  std::wstring wide = WidePath(path);
  if (wide.empty() || StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  std::wstring full = FullPath(wide);
  // A device name such as NUL can come back as "\\.\NUL", hence the second test.
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring SystemPathIn(const NativePath& dir, const NativePath& name) {
  std::wstring path = SystemPath(dir);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + WidePath(name);
}

NativePath PathFromWide(std::wstring_view wide) {
  return TextToPath(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace platform
