#pragma once
// The message loops: the pump that handlers call, and the program's loop.

#include <windows.h>

// Processes every pending message of the thread and returns. The dialog keys
// (Tab, arrows, Enter) work within `dialog`. A quit message is put back for
// the program's loop.
void PumpMessages(HWND dialog);
// Runs until the quit message; returns its exit code.
int RunMessageLoop(HWND dialog);
