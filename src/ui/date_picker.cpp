#include "ui/date_picker.h"

#include <QLocale>

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(ShortDateFormat());
}

QString TDatePicker::ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains(QLatin1String("yyyy"))) {
    format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  }
  return format;
}

bool TDatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }
