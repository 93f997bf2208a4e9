#pragma once
// A date-only picker with a drop-down calendar, showing the user's short date
// format. Tab leaves the picker instead of stepping through its sections, so
// the keyboard moves from control to control.

#include <QDateEdit>

class TDatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit TDatePicker(QWidget* parent = nullptr);

  // The locale's short date format with the year always in four digits.
  static QString ShortDateFormat();

 protected:
  bool focusNextPrevChild(bool next) override;
};
