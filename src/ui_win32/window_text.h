#pragma once
// The text of a window or control as UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

std::u16string WindowText(HWND hwnd);
void SetWindowTextU16(HWND hwnd, std::u16string_view text);
