// The date picker typed at: whole dates with separators, and Tab leaving it.

#include "ui/date_picker.h"

#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "ui_test_support.h"

namespace {

// Two pickers between two line edits, in a window of their own.
struct TPickerForm {
  // The default locale is set before the pickers are created, so a format they read from it while
  // being built belongs to the locale under test.
  explicit TPickerForm(const QLocale& locale) {
    QLocale::setDefault(locale);
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    first = new TDatePicker(&window);
    second = new TDatePicker(&window);
    after = new QLineEdit(&window);
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(first),
                            static_cast<QWidget*>(second), static_cast<QWidget*>(after)}) {
      layout->addWidget(widget);
    }
    // Both start on a date that no data row expects, so a match after typing can only come from
    // the typed keys.
    first->setDate(QDate(2026, 12, 20));
    second->setDate(QDate(2026, 12, 20));
  }
  // The default locale is process-wide. The destructor also runs when a failed QVERIFY returns
  // early, so the next row does not inherit it.
  ~TPickerForm() { QLocale::setDefault(QLocale::c()); }

  // The window is the Qt parent of the four widgets and deletes them; the pointers below must not
  // be deleted.
  QWidget window;
  QLineEdit* before;
  TDatePicker* first;
  TDatePicker* second;
  QLineEdit* after;
};

// A date edit may hold the focus itself or through its inner line edit, so both count. Without any
// focus widget, isAncestorOf(nullptr) gives false.
bool HasFocus(QWidget* widget) {
  QWidget* focus = QApplication::focusWidget();
  return focus == widget || widget->isAncestorOf(focus);
}

}  // namespace

class TestDatePicker : public QObject {
  Q_OBJECT

 private slots:
  void TypedDate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    const QDate june1(2015, 6, 1);
    QTest::newRow("zh_CN slash") << "zh_CN"
                                 << "2015/6/1" << june1;
    QTest::newRow("zh_CN slash, two digits") << "zh_CN"
                                             << "2015/06/01" << june1;
    QTest::newRow("zh_CN dash") << "zh_CN"
                                << "2015-06-01" << june1;
    QTest::newRow("zh_CN dot") << "zh_CN"
                               << "2015.6.1" << june1;
    QTest::newRow("zh_CN blank") << "zh_CN"
                                 << "2015 6 1" << june1;
    // 1 alone is already a valid month, so "11" shows that the month section waits for a second
    // digit.
    QTest::newRow("zh_CN two-digit month and day") << "zh_CN"
                                                   << "2015/11/23" << QDate(2015, 11, 23);
    // The C locale's short format is "d MMM yyyy".
    QTest::newRow("C blank") << "C"
                             << "1 Jun 2015" << june1;
    QTest::newRow("C slash") << "C"
                             << "1/Jun/2015" << june1;
    QTest::newRow("C dash") << "C"
                            << "01-Jun-2015" << june1;
    QTest::newRow("C dot") << "C"
                           << "1.Jun.2015" << june1;
    // 2 alone is already a valid day; the section has to go on and take the 3.
    QTest::newRow("C two-digit day") << "C"
                                     << "23 Nov 2015" << QDate(2015, 11, 23);
  }
  void TypedDate() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    TPickerForm form{QLocale(locale)};
    form.window.show();
    // Without an active window focusWidget() stays null and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.before->setFocus();
    QTest::keyClick(form.before, Qt::Key_Tab);  // into the picker, first section selected
    QVERIFY(HasFocus(form.first));
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // A typed separator may move between sections but must not carry the focus out of the picker.
    QVERIFY2(HasFocus(form.first), qPrintable(QApplication::focusWidget()->objectName()));
    QCOMPARE(form.first->date(), expected);
    // The neighbour keeps its starting date, so nothing typed reached it.
    QCOMPARE(form.second->date(), QDate(2026, 12, 20));
  }

  void TabAndShiftTabLeaveThePicker_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("zh_CN") << "zh_CN";
    QTest::newRow("C") << "C";
  }
  void TabAndShiftTabLeaveThePicker() {
    QFETCH(QString, locale);
    TPickerForm form{QLocale(locale)};
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.before->setFocus();
    // Each pair is the modifier to press with Tab and the widget that must then have the focus:
    // forward from `before` to `after`, then back again.
    const std::pair<Qt::KeyboardModifiers, QWidget*> steps[] = {
        {Qt::NoModifier, form.first},    {Qt::NoModifier, form.second},
        {Qt::NoModifier, form.after},    {Qt::ShiftModifier, form.second},
        {Qt::ShiftModifier, form.first}, {Qt::ShiftModifier, form.before}};
    int step = 0;
    for (const auto& [modifiers, expected] : steps) {
      // Tab and Shift+Tab from the middle section too.
      for (TDatePicker* picker : {form.first, form.second}) {
        // Index 1 is the second section. A plain QDateTimeEdit would move on to another section
        // from there; here one key press must leave the picker.
        if (HasFocus(picker)) picker->setCurrentSectionIndex(1);
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      QVERIFY2(HasFocus(expected), qPrintable(QString::number(step)));
      ++step;
    }
  }
};

LQ_UI_TEST_MAIN(TestDatePicker)
#include "date_picker_test.moc"
