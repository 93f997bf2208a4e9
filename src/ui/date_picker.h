#pragma once
// A date-only picker with a drop-down calendar, showing the user's short date
// format. Tab and Shift+Tab leave the picker instead of stepping through its
// sections; a typed separator ("/", "-", "." or a blank, whichever the format
// uses) moves on to the next section.

#include <QDateEdit>

class TDatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit TDatePicker(QWidget* parent = nullptr);

  // The locale's short date format with the year always in four digits.
  static QString ShortDateFormat();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The last key typed filled a section and moved on to the next one.
  bool sectionFilledByTyping_ = false;
};
