#include "ui/date_picker.h"

#include <QKeyEvent>
#include <QLocale>

namespace {

bool IsDateSeparator(const QString& text) {
  return text.size() == 1 && QStringLiteral("/-. ").contains(text.front());
}

}  // namespace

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

bool TDatePicker::event(QEvent* event) {
  // Caught before QWidget::event turns Tab into a step to the next section.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
      QWidget::focusNextPrevChild(next);
      return true;
    }
  }
  return QDateEdit::event(event);
}

void TDatePicker::keyPressEvent(QKeyEvent* event) {
  const bool separator =
      IsDateSeparator(event->text()) && !(event->modifiers() & ~Qt::KeypadModifier);
  if (separator) {
    // A separator ends the section being typed: it steps to the next one,
    // unless a full section already moved there; it never leaves the picker.
    const int next = currentSectionIndex() + 1;
    if (!sectionFilledByTyping_ && next < sectionCount()) {
      setCurrentSectionIndex(next);
      setSelectedSection(currentSection());
    }
    sectionFilledByTyping_ = false;
    event->accept();
    return;
  }
  const int before = currentSectionIndex();
  QDateEdit::keyPressEvent(event);
  sectionFilledByTyping_ = !event->text().isEmpty() && currentSectionIndex() > before;
}
