#pragma once
// A date-only picker (SysDateTimePick32, short date format) that reports a
// change whenever its date moves to another day, whether the user typed it,
// picked it from the calendar or the program set it.

#include <windows.h>

#include <functional>

#include "query/window_ops.h"

class TDatePicker {
 public:
  using TChanged = std::function<void(TDate date)>;

  void Create(HWND parent, int id, TChanged changed);
  HWND Handle() const { return hwnd_; }

  TDate Date() const { return date_; }
  // Sets the control's date; a change of day is reported.
  void SetDate(TDate date);
  // A notification from the control; true when handled.
  bool OnNotify(const NMHDR& header);

 private:
  void Moved(TDate date);

  HWND hwnd_ = nullptr;
  TDate date_{};
  TChanged changed_;
};

// Today's local date.
TDate LocalToday();
