#pragma once
// The application's standard error box: the text of an error no handler caught.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

using TErrorBox = std::function<void(HWND owner, std::u16string_view text)>;

// Replaces the error box (tests); an empty function restores the message box.
void SetErrorBox(TErrorBox box);
// Shows the exception being handled. Call it from a catch block only.
void ShowCurrentErrorBox(HWND owner);
