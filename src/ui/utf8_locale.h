#pragma once
// Qt 6 takes 8-bit text as UTF-8, while Xlib converts the legacy window title
// (WM_NAME) by the C library's character locale. Under a locale of another
// character set (LANG=C, for one) the two disagree and the title turns to
// mojibake for every tool that reads WM_NAME.

// Switches the character category (LC_CTYPE) alone to a UTF-8 form of the
// locale, or to C.UTF-8, unless it is UTF-8 already. Messages, numbers and
// dates keep the user's locale.
void UseUtf8CharacterLocale();
