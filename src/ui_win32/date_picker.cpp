/*
 * Mirrors a date control's day in date_ and reports each move to another day. User changes come in
 * through OnNotify and program changes through SetDate; both end in Moved, which drops repeats of
 * the same day. The time of day is discarded on the way in.
 */
#include "ui_win32/date_picker.h"

#include <commctrl.h>

#include <stdexcept>
#include <utility>

namespace {

TDate FromSystemTime(const SYSTEMTIME& time) {
  return std::chrono::year_month_day{std::chrono::year{time.wYear}, std::chrono::month{time.wMonth},
                                     std::chrono::day{time.wDay}};
}

SYSTEMTIME ToSystemTime(TDate date) {
  const std::chrono::year_month_day ymd{date};
  const std::chrono::weekday weekday{date};
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  time.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  time.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  // Both encodings count from Sunday as 0.
  time.wDayOfWeek = static_cast<WORD>(weekday.c_encoding());
  return time;
}

}  // namespace

TDate LocalToday() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return FromSystemTime(now);
}

void TDatePicker::Create(HWND parent, int id, TChanged changed) {
  changed_ = std::move(changed);
  hwnd_ = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT, 0, 0, 0, 0,
                          parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("CreateWindowEx failed for a date picker");
  SYSTEMTIME time;
  // Takes over the day the control starts with, without a report: setting that same day later is
  // no change.
  if (DateTime_GetSystemtime(hwnd_, &time) == GDT_VALID) date_ = FromSystemTime(time);
}

void TDatePicker::SetDate(TDate date) {
  const SYSTEMTIME time = ToSystemTime(date);
  DateTime_SetSystemtime(hwnd_, GDT_VALID, &time);
  // Setting the control from code sends no DTN_DATETIMECHANGE, so the change is passed on here.
  Moved(date);
}

bool TDatePicker::OnNotify(const NMHDR& header) {
  if (header.code != DTN_DATETIMECHANGE) return false;
  const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
  if (change.dwFlags == GDT_VALID) Moved(FromSystemTime(change.st));
  return true;
}

void TDatePicker::Moved(TDate date) {
  if (date == date_) return;
  // Stored before the callback runs, so that the callback reads the new day from Date() and may
  // call SetDate itself; setting the same day again then stops at the test above.
  date_ = date;
  if (changed_) changed_(date);
}
