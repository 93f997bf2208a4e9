#pragma once
// The main window's own rules, the same for every toolkit: the all-actions
// item of the action list and the coupling of the two dates.

#include <optional>

#include "query/window_ops.h"

// After the user toggled an item of the action list: the check state that
// every item from 1 on takes, or none unless the all-actions item 0 is the
// selected one.
std::optional<bool> AllActionsCheckState(int selectedItem, bool item0Checked);

// The end date after the begin date moved to `begin`, or none when it stays:
// a begin later than the end takes the end along.
std::optional<TDate> EndDateAfterBeginChange(TDate begin, TDate end);
// The end date after it moved to `end`, or none when it stays: an end earlier
// than the begin goes back to the begin.
std::optional<TDate> EndDateAfterEndChange(TDate begin, TDate end);
