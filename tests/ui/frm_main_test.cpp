// The main window: start-up state, layout, tab order, the all-actions item,
// the coupled dates, the folder chooser and the progress bars.

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <memory>

#include "logdata/actions.h"
#include "query/query_run.h"
#include "query/row_text.h"
#include "ui/button_edit.h"
#include "ui/check_list_box.h"
#include "ui/clamped_progress_bar.h"
#include "ui/date_picker.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui_test_support.h"

namespace {

// Rebuilds the style option of one item and asks the style where the given part lies. The result
// is in viewport coordinates, as visualItemRect() gives them, so clicks hit the part wherever the
// current style puts it.
QRect ItemSubRect(QListWidget* list, int row, QStyle::SubElement element) {
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.rect = list->visualItemRect(list->item(row));
  // The style reserves room for a check box only if the option says that the item has one; without
  // the flag there would be no box to aim at.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = list->item(row)->text();
  option.checkState = list->item(row)->checkState();
  option.font = list->font();
  option.fontMetrics = QFontMetrics(list->font());
  option.showDecorationSelected = true;
  return list->style()->subElementRect(element, &option, list);
}

void ClickCheckBox(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    ItemSubRect(list, row, QStyle::SE_ItemViewItemCheckIndicator).center());
}

// Clicks four pixels inside the right edge at mid-height, well away from the check box at the
// left, so the item is selected without its box being hit.
void ClickItemText(QListWidget* list, int row) {
  const QRect item = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(item.right() - 4, item.center().y()));
}

QList<Qt::CheckState> CheckStates(QListWidget* list) {
  QList<Qt::CheckState> states;
  for (int i = 0; i < list->count(); ++i) states.append(list->item(i)->checkState());
  return states;
}

// The expected marks when every row has the same state, the all-actions item in row 0 included.
// Tests change single entries of the result to describe exceptions.
QList<Qt::CheckState> AllStates(Qt::CheckState state) {
  return QList<Qt::CheckState>(kCmdCount, state);
}

}  // namespace

// Each test works on a fresh window over a fake UI: it drives the window's widgets or methods,
// then reads the widgets, the globals or what the fake recorded, such as prompts and folder
// dialogs.
class TestFrmMain : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function and each data row. The fake comes first because
  // the window is constructed with a reference to it.
  void init() {
    ui_ = std::make_unique<TFakeUi>();
    window_ = std::make_unique<TFrmMain>(*ui_);
  }
  // The window goes first, while the fake it was given still exists. A test may already have reset
  // the window; resetting an empty pointer does nothing.
  void cleanup() {
    window_.reset();
    ui_.reset();
  }

  void StartUpState() {
    TFrmMain& w = *window_;
    // The global FrmMain points at the window from its construction on; DestructionFreesTheResults
    // checks that it is null again afterwards.
    QCOMPARE(FrmMain, &w);
    QCOMPARE(w.windowTitle(), QStringLiteral("(64位)Zorvik引擎日记查询工具 [") +
                                  ToQ(kProductWebAddress) + QStringLiteral("]"));
    QCOMPARE(w.EditBaseDir->text(), QStringLiteral("D:\\VornServer\\LogServer\\BaseDir"));
    QCOMPARE(w.DateTimeEditBegin->date(), QDate::currentDate());
    QCOMPARE(w.DateTimeEditEnd->date(), QDate::currentDate());
    QVERIFY(w.DateTimeEditBegin->calendarPopup());
    QCOMPARE(w.DateTimeEditBegin->displayFormat(), TDatePicker::ShortDateFormat());
    // The order matters as much as the texts, because ConditionKind() hands on the index: 0 is no
    // condition, 3 is the item ID.
    const QStringList kinds = {"无条件", "人物名称", "物品名称", "物品ID", "交易对象", "地图名称"};
    for (QComboBox* box : {w.ComboBoxCondition, w.ComboBoxCondition2}) {
      QVERIFY(!box->isEditable());
      QCOMPARE(box->currentIndex(), 0);
      QStringList items;
      for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
      QCOMPARE(items, kinds);
    }
    QVERIFY(w.EditSearch->text().isEmpty());
    QVERIFY(w.EditSearch2->text().isEmpty());
    QCOMPARE(w.ButtonStart->text(), QStringLiteral("开始查询"));
    QVERIFY(w.StatusBar1->text().isEmpty());
    // The window is not shown yet, so isVisible() would be false for any child. isHidden() tells
    // that the panel itself was hidden.
    QVERIFY(w.Panel2->isHidden());
    QCOMPARE(w.ResultModel()->rowCount(), 0);
    QCOMPARE(w.ProgressBar1->Max(), 0);
    QCOMPARE(w.ProgressBar1->Position(), 0);
    QCOMPARE(w.ProgressBar2->Max(), 0);

    QCOMPARE(w.CheckListBox->count(), kCmdCount);
    for (int i = 0; i < kCmdCount; ++i) {
      QCOMPARE(w.CheckListBox->item(i)->text(), ToQ(g_CmdList[i].Text));
    }
    // Row 0 is the all-actions item; the check box tests below rely on that place.
    QCOMPARE(w.CheckListBox->item(0)->text(), QStringLiteral("全部动作"));
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Checked));
    QCOMPARE(w.CheckListBox->currentRow(), 0);
    QCOMPARE(w.CheckListBox->selectionMode(), QAbstractItemView::SingleSelection);

    QCOMPARE(w.font().family(), QStringLiteral("宋体"));
    // family() gives the first name of the list; this one stands further on as a substitute.
    QVERIFY(w.font().families().contains(QStringLiteral("AR PL UMing CN")));
    QCOMPARE(w.font().pixelSize(), 12);
    QCOMPARE(w.ListView->font(), w.font());
    QCOMPARE(w.size(), QSize(1027, 668));
  }

  // A coordinate or size of -1 is not checked: Label5 is tested for its position (16, 16) alone,
  // StatusBar1 for its width of 600 alone. The text counts for labels and push buttons and is left
  // empty for the others.
  void ControlsHaveTheirNamesTextsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label5") << "Label5" << QRect(16, 16, -1, -1) << "BaseDir目录:";
    QTest::newRow("EditBaseDir") << "EditBaseDir" << QRect(88, 13, 385, 20) << "";
    QTest::newRow("Label1") << "Label1" << QRect(16, 47, -1, -1) << "开始日期:";
    QTest::newRow("DateTimeEditBegin") << "DateTimeEditBegin" << QRect(76, 44, 109, 20) << "";
    QTest::newRow("Label2") << "Label2" << QRect(200, 47, -1, -1) << "结束日期:";
    QTest::newRow("DateTimeEditEnd") << "DateTimeEditEnd" << QRect(260, 44, 109, 20) << "";
    QTest::newRow("Label3") << "Label3" << QRect(376, 47, -1, -1) << "查询条件1:";
    QTest::newRow("ComboBoxCondition") << "ComboBoxCondition" << QRect(436, 44, 101, 20) << "";
    QTest::newRow("EditSearch") << "EditSearch" << QRect(543, 44, 103, 20) << "";
    QTest::newRow("Label4") << "Label4" << QRect(656, 47, -1, -1) << "查询条件2:";
    QTest::newRow("ComboBoxCondition2") << "ComboBoxCondition2" << QRect(716, 44, 101, 20) << "";
    QTest::newRow("EditSearch2") << "EditSearch2" << QRect(823, 44, 103, 20) << "";
    QTest::newRow("ButtonStart") << "ButtonStart" << QRect(936, 42, 65, 25) << "开始查询";
    QTest::newRow("Panel") << "Panel" << QRect(0, 0, 1027, 73) << "";
    // The places add up to the window's 1027 x 668: 73 + 576 + 19 = 668 from top to bottom, and
    // 145 + 882 = 1027 from left to right.
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 73, 145, 576) << "";
    QTest::newRow("CheckListBox") << "CheckListBox" << QRect(1, 1, 143, 574) << "";
    QTest::newRow("ListView") << "ListView" << QRect(145, 73, 882, 576) << "";
    QTest::newRow("StatusBar") << "StatusBar" << QRect(0, 649, 1027, 19) << "";
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(-1, -1, 600, -1) << "";
  }
  void ControlsHaveTheirNamesTextsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Widgets are looked up by object name, so renaming one in the window breaks its row here.
    auto* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QRect actual = widget->geometry();
    // geometry() is relative to the parent widget; the status bar's expected place is given
    // relative to the window, so its corner is mapped while its size stays.
    if (name == "StatusBar") actual.moveTopLeft(widget->mapTo(window_.get(), QPoint(0, 0)));
    if (geometry.left() >= 0) QCOMPARE(actual.left(), geometry.left());
    if (geometry.top() >= 0) QCOMPARE(actual.top(), geometry.top());
    if (geometry.width() >= 0) QCOMPARE(actual.width(), geometry.width());
    if (geometry.height() >= 0) QCOMPARE(actual.height(), geometry.height());
    if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), text);
  }

  // The panel takes its 33 pixels from the area above the status bar: 576 - 33 = 543, so it starts
  // at 73 + 543 = 616 and ends at 649, where the status bar begins.
  void ProgressPanelTakesItsPlaceWhenShown() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowProgressPanel(true);
    // Showing the panel only posts a layout request; the geometries are right once it has been
    // handled.
    QCoreApplication::processEvents();
    QCOMPARE(w.Panel2->height(), 33);
    QCOMPARE(w.Panel2->y(), 73 + 543);
    QCOMPARE(w.ListView->geometry(), QRect(145, 73, 882, 543));
    // Panel1 has shrunk to 543 as well, and the list keeps one pixel free at the top and bottom:
    // 541.
    QCOMPARE(w.CheckListBox->geometry(), QRect(1, 1, 143, 541));
    QCOMPARE(w.ProgressBar1->geometry(), QRect(1, 15, 1025, 17));
    // From -2 with a height of 17 this bar ends at 15, exactly where ProgressBar1 starts.
    QCOMPARE(w.ProgressBar2->geometry(), QRect(1, -2, 1025, 17));
    w.ShowProgressPanel(false);
    QVERIFY(w.Panel2->isHidden());
  }

  void ResultListSettings() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    TResultView* list = window_->ListView;
    QCOMPARE(list->model()->columnCount(), kColumnCount);
    for (int column = 0; column < kColumnCount; ++column) {
      QCOMPARE(list->columnWidth(column), kColumnWidths[column]);
      QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(),
               ToQ(kColumnHeaders[column]));
    }
    QVERIFY(list->showGrid());
    QVERIFY(!list->isSortingEnabled());
    // With sorting off and sections not clickable, a click on a header cannot reorder the results.
    QVERIFY(!list->horizontalHeader()->sectionsClickable());
    QVERIFY(list->verticalHeader()->isHidden());
    QCOMPARE(list->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(window_->EditBaseDir->Button()->width(), TButtonEdit::kButtonWidth);

    // Each entry becomes "name=text", with "-" for a separator, so a single comparison covers the
    // names, the texts and their order.
    QStringList menu;
    for (QAction* action : window_->PopupMenu->actions()) {
      menu << action->objectName() + "=" + (action->isSeparator() ? "-" : action->text());
      QVERIFY(action->isEnabled());
      QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(menu, QStringList(
                       {"PopupMenu_COPYCHARNAME=复制人物名称",
                        "PopupMenu_COPYITEMNAME=复制物品名称", "PopupMenu_COPYMAKEINDEX=复制物品ID",
                        "PopupMenu_COPYOBJCHARNAME=复制交易对象", "N6=-", "PopupMenu_COPY=复制",
                        "PopupMenu_SELECTALL=全选", "N1=导出已选", "N2=导出所有"}));
  }

  // Tab walks through the expected order, which does not follow the places on screen: ButtonStart
  // comes before the second condition. The first picker stands at the end again to show that the
  // chain closes.
  void TabOrder() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QList<QWidget*> order = {w.DateTimeEditBegin, w.DateTimeEditEnd,  w.ComboBoxCondition,
                                   w.EditSearch,        w.ButtonStart,      w.ComboBoxCondition2,
                                   w.EditSearch2,       w.EditBaseDir,      w.ListView,
                                   w.CheckListBox,      w.DateTimeEditBegin};
    order.front()->setFocus();
    // The focus may arrive a little after setFocus(), and it may sit in the picker's inner line
    // edit, hence the waiting and the ancestor check.
    QTRY_COMPARE(QApplication::focusWidget() == order.front() ||
                     order.front()->isAncestorOf(QApplication::focusWidget()),
                 true);
    // Starts at 1 because entry 0 already has the focus. One Tab per entry also means that a date
    // picker is left at once instead of section by section.
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      QVERIFY2(focus == order[i] || order[i]->isAncestorOf(focus),
               qPrintable(QString("step %1: %2").arg(i).arg(focus ? focus->objectName() : "-")));
    }
  }

  // The action list keeps its width; a cut text shows whole in the tooltip.
  void CutActionTextsShowInTheirTooltip() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TCheckListBox* list = w.CheckListBox;
    QCOMPARE(list->width(), 143);
    // CutTextToolTip() gives the full text for a row that does not fit the width and an empty
    // string for one that does, as rows 0, 1 and 5 show below.
    QCOMPARE(list->CutTextToolTip(30), QStringLiteral("物品放入个人商店出售"));
    QCOMPARE(list->CutTextToolTip(31), QStringLiteral("物品放入个人商店仓库"));
    for (int row : {0, 1, 5}) {
      QVERIFY2(list->CutTextToolTip(row).isEmpty(), qPrintable(list->item(row)->text()));
    }

    // A tooltip request over an item, as the mouse resting there makes it.
    const auto hover = [list](int row) {
      // Row 31 may lie below the visible part; scrolling first puts its rectangle inside the
      // viewport, where the event is sent.
      list->scrollToItem(list->item(row));
      const QPoint pos = list->visualItemRect(list->item(row)).center();
      QHelpEvent event(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
      QApplication::sendEvent(list->viewport(), &event);
    };
    hover(31);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("物品放入个人商店仓库"));
    hover(1);
    // Qt hides a tooltip with a short delay, so the check has to wait. Row 1 fits, so asking for
    // its tooltip removes the one still shown for row 31.
    QTRY_VERIFY(!QToolTip::isVisible());
  }

  // Qt's own dialogs speak Chinese whatever the system's locale.
  void QtTextsAreChinese() {
    // Without the translation file there is nothing to load, so the test is skipped rather than
    // failed.
    if (!QFile::exists(TLogQueryApplication::QtTranslationFile())) {
      QSKIP("Qt's translations are not installed (Debian package qt6-translations-l10n)");
    }
    QVERIFY(App()->QtTranslationLoaded());
    // Context and source text must match Qt's own spelling exactly, "&" and colon included, or the
    // lookup finds nothing.
    const std::pair<const char*, const char*> texts[] = {{"QFileDialog", "Look in:"},
                                                         {"QFileDialog", "File &name:"},
                                                         {"QFileDialog", "Save As"},
                                                         {"QPlatformTheme", "Cancel"},
                                                         {"QPlatformTheme", "OK"}};
    for (const auto& [context, english] : texts) {
      const QString shown = QCoreApplication::translate(context, english);
      // translate() returns the source text when it finds no translation, so an unchanged text
      // means a missing one.
      QVERIFY2(shown != QLatin1String(english), english);
      // A changed text could still be in another language; at least one Han character has to be in
      // it.
      QVERIFY2(std::any_of(shown.begin(), shown.end(),
                           [](QChar c) { return c.script() == QChar::Script_Han; }),
               qPrintable(shown));
    }
  }

  void AllActionsItemByMouseOnItsBox() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Item 0 starts checked, so the first click clears it and the whole list with it; the second
    // click marks them all again.
    ClickCheckBox(w.CheckListBox, 0);
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Unchecked));
    ClickCheckBox(w.CheckListBox, 0);
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Checked));

    // Another item's box selects that item first and changes it alone.
    ClickCheckBox(w.CheckListBox, 5);
    QCOMPARE(w.CheckListBox->currentRow(), 5);
    QList<Qt::CheckState> expected = AllStates(Qt::Checked);
    expected[5] = Qt::Unchecked;
    QCOMPARE(CheckStates(w.CheckListBox), expected);

    // Back on item 0's box: its new state reaches every item, item 5 included.
    ClickCheckBox(w.CheckListBox, 0);
    // The state is copied, not inverted: item 5 was already unchecked and stays so.
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Unchecked));
  }

  void AllActionsItemByItsTextThenSpace() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Row 7 is made to differ from row 0. Should the click on the text below wrongly run the
    // all-actions handler, row 7 would be overwritten and the comparison would show it.
    ClickCheckBox(w.CheckListBox, 7);
    QCOMPARE(w.CheckListBox->item(7)->checkState(), Qt::Unchecked);

    ClickItemText(w.CheckListBox, 0);
    QCOMPARE(w.CheckListBox->currentRow(), 0);
    QList<Qt::CheckState> expected = AllStates(Qt::Checked);
    expected[7] = Qt::Unchecked;
    QCOMPARE(CheckStates(w.CheckListBox), expected);  // selecting by the text checks nothing

    w.CheckListBox->setFocus();
    // Space toggles the current row, which is row 0 since the click on its text.
    QTest::keyClick(w.CheckListBox, Qt::Key_Space);
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Unchecked));
    QTest::keyClick(w.CheckListBox, Qt::Key_Space);
    QCOMPARE(CheckStates(w.CheckListBox), AllStates(Qt::Checked));

    // The space key on another item toggles that item alone.
    QTest::keyClick(w.CheckListBox, Qt::Key_Down);
    QTest::keyClick(w.CheckListBox, Qt::Key_Space);
    expected = AllStates(Qt::Checked);
    expected[1] = Qt::Unchecked;
    QCOMPARE(CheckStates(w.CheckListBox), expected);
  }

  // setCheckState() on item 0 changes that item alone; copying its state to the others is tied to
  // the user's mouse or space key. Code that wants the whole list changed must set each row
  // itself.
  void MarksSetFromCodeDoNotRunTheHandler() {
    QListWidget* list = window_->CheckListBox;
    QCOMPARE(list->currentRow(), 0);
    list->item(0)->setCheckState(Qt::Unchecked);
    QList<Qt::CheckState> expected = AllStates(Qt::Checked);
    expected[0] = Qt::Unchecked;
    QCOMPARE(CheckStates(list), expected);
    QVERIFY(window_->ActionChecked(3));
    QVERIFY(!window_->ActionChecked(0));
    // kCmdCount is one past the last row; such an index answers false instead of reading an item
    // that does not exist.
    QVERIFY(!window_->ActionChecked(kCmdCount));
  }

  // The two dates are not coupled alike. A begin set past the end pulls the end along, while an
  // end set before the begin goes back to the begin, which stays. The column editBegin tells which
  // picker is changed to newDate.
  void DateCoupling_data() {
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("editBegin");
    QTest::addColumn<QDate>("newDate");
    QTest::addColumn<QDate>("expectedBegin");
    QTest::addColumn<QDate>("expectedEnd");
    const QDate d5(2024, 3, 5), d10(2024, 3, 10), d11(2024, 3, 11);
    QTest::newRow("begin one day past end") << d10 << d10 << true << d11 << d11 << d11;
    QTest::newRow("begin onto end") << d5 << d10 << true << d10 << d10 << d10;
    QTest::newRow("begin earlier")
        << d5 << d10 << true << QDate(2024, 3, 1) << QDate(2024, 3, 1) << d10;
    // The end takes the new begin itself; the former distance of five days is not kept.
    QTest::newRow("begin a year on")
        << d5 << d10 << true << QDate(2025, 1, 2) << QDate(2025, 1, 2) << QDate(2025, 1, 2);
    // With 5 to 10 March, setting the end to the 4th gives the 5th for both.
    QTest::newRow("end before begin") << d5 << d10 << false << QDate(2024, 3, 4) << d5 << d5;
    QTest::newRow("end onto begin") << d5 << d10 << false << d5 << d5 << d5;
    QTest::newRow("end later") << d5 << d10 << false << QDate(2024, 4, 1) << d5
                               << QDate(2024, 4, 1);
  }
  void DateCoupling() {
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(bool, editBegin);
    QFETCH(QDate, newDate);
    QFETCH(QDate, expectedBegin);
    QFETCH(QDate, expectedEnd);
    TFrmMain& w = *window_;
    // The far end date keeps the coupling quiet while the begin is set, whatever today's date is.
    // Then the end can take its own value, since no row starts with an end before its begin.
    w.DateTimeEditEnd->setDate(QDate(2099, 1, 1));
    w.DateTimeEditBegin->setDate(begin);
    w.DateTimeEditEnd->setDate(end);
    // Confirms the starting pair, so a failure further down is due to the edit and not to the
    // preparation.
    QCOMPARE(w.DateTimeEditBegin->date(), begin);
    QCOMPARE(w.DateTimeEditEnd->date(), end);
    (editBegin ? w.DateTimeEditBegin : w.DateTimeEditEnd)->setDate(newDate);
    QCOMPARE(w.DateTimeEditBegin->date(), expectedBegin);
    QCOMPARE(w.DateTimeEditEnd->date(), expectedEnd);
    // BeginDate() hands out the same day as a calendar value, so it must follow the picker after a
    // change as well.
    QCOMPARE(w.BeginDate(), TDate{std::chrono::year{expectedBegin.year()} /
                                  static_cast<unsigned>(expectedBegin.month()) /
                                  static_cast<unsigned>(expectedBegin.day())});
  }

  void DateCouplingByKeyboard() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.DateTimeEditBegin->setDate(QDate(2024, 3, 10));
    w.DateTimeEditEnd->setDate(QDate(2024, 3, 10));
    w.DateTimeEditBegin->setFocus();
    // The arrow keys step the current section; with the month selected, Up would give April
    // instead of the 11th.
    w.DateTimeEditBegin->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(w.DateTimeEditBegin, Qt::Key_Up);
    QCOMPARE(w.DateTimeEditBegin->date(), QDate(2024, 3, 11));
    QCOMPARE(w.DateTimeEditEnd->date(), QDate(2024, 3, 11));

    w.DateTimeEditEnd->setFocus();
    w.DateTimeEditEnd->setCurrentSection(QDateTimeEdit::DaySection);
    // Down would make the end the 10th, one day before the begin, so it is back on the 11th. Up is
    // then free to go to the 12th.
    QTest::keyClick(w.DateTimeEditEnd, Qt::Key_Down);
    QCOMPARE(w.DateTimeEditEnd->date(), QDate(2024, 3, 11));
    QTest::keyClick(w.DateTimeEditEnd, Qt::Key_Up);
    QCOMPARE(w.DateTimeEditEnd->date(), QDate(2024, 3, 12));
  }

  void FolderChooserStartsAtAnExistingFolder() {
    // Both folders really exist: the first must be offered as the starting place, the second is
    // what the fake dialog answers.
    TempDir base;
    TempDir other;
    const QString start = QString::fromStdString(base.Path().string());
    const QString chosen = QString::fromStdString(other.Path().string());
    window_->EditBaseDir->setText(start);
    ui_->folderAnswer = chosen;
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::mouseClick(window_->EditBaseDir->Button(), Qt::LeftButton);
    QCOMPARE(ui_->folderDialogs, 1);
    QCOMPARE(ui_->folderTitle, QStringLiteral("请选择日记目录"));
    QCOMPARE(ui_->folderStart, start);
    QCOMPARE(window_->EditBaseDir->text(), chosen);
  }

  // None of these texts names an existing folder, so the dialog must open without a starting
  // folder.
  void FolderChooserWithoutAFolderAndCancelled_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("missing folder") << "/no/such/folder/here";
    QTest::newRow("empty") << "";
    QTest::newRow("default") << "D:\\VornServer\\LogServer\\BaseDir";
  }
  void FolderChooserWithoutAFolderAndCancelled() {
    QFETCH(QString, text);
    window_->EditBaseDir->setText(text);
    // An empty answer stands for a cancelled dialog; the edit must then keep its text, even though
    // that folder does not exist.
    ui_->folderAnswer.reset();
    window_->EditBaseDirButtonClick();
    QCOMPARE(ui_->folderDialogs, 1);
    QVERIFY(ui_->folderStart.isEmpty());
    QCOMPARE(window_->EditBaseDir->text(), text);

    QString folder = text;
    // `folder` is passed in as the current choice and would receive the new one. After a cancel
    // the function returns false and leaves it unchanged.
    QVERIFY(!window_->BrowseForFolderDlg(QStringLiteral("请选择日记目录"), folder, window_.get()));
    QCOMPARE(folder, text);
  }

  // A position beyond the maximum is cut to it: 9 of 4 becomes 4. Lowering the maximum to 2 then
  // pulls the position down to 2 as well.
  void ProgressBarsKeepPositionWithinMaximum() {
    TFrmMain& w = *window_;
    w.SetProgressPosition(TProgressBar::Days, 0);
    w.SetProgressMax(TProgressBar::Days, 4);
    w.SetProgressPosition(TProgressBar::Days, 3);
    QCOMPARE(w.ProgressBar1->Position(), 3);
    QCOMPARE(w.ProgressBar1->value(), 3);
    QCOMPARE(w.ProgressBar1->maximum(), 4);
    w.SetProgressPosition(TProgressBar::Days, 9);
    QCOMPARE(w.ProgressBar1->Position(), 4);
    w.SetProgressMax(TProgressBar::Days, 2);
    QCOMPARE(w.ProgressBar1->Position(), 2);
    QCOMPARE(w.ProgressBar1->value(), 2);
    w.SetProgressMax(TProgressBar::Files, 0);
    // Max() reports the 0 that was set, while Qt's own maximum() is kept above the minimum,
    // because a QProgressBar whose range is 0 to 0 shows itself as busy.
    QCOMPARE(w.ProgressBar2->Max(), 0);
    QVERIFY(w.ProgressBar2->maximum() > w.ProgressBar2->minimum());  // no busy indicator
    // The bar for days is untouched by the change to the one for files.
    QCOMPARE(w.ProgressBar1->Max(), 2);
  }

  // Covers the calls that read the window's inputs and set its texts and focus. Texts come back as
  // typed, with their blanks; trimming is not done here.
  void WindowOperations() {
    TFrmMain& w = *window_;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.EditBaseDir->setText(" /tmp ");
    w.ComboBoxCondition->setCurrentIndex(3);
    w.EditSearch->setText(" 12 ");
    // -1 means that nothing is selected; ConditionKind() passes it on rather than turning it into
    // 0, so callers have to expect it.
    w.ComboBoxCondition2->setCurrentIndex(-1);
    w.EditSearch2->setText("x");
    QCOMPARE(w.BaseDirText(), u" /tmp ");
    QCOMPARE(w.ConditionKind(1), 3);
    QCOMPARE(w.ConditionText(1), u" 12 ");
    QCOMPARE(w.ConditionKind(2), -1);
    QCOMPARE(w.ConditionText(2), u"x");

    w.ShowPrompt(u"请选择查询动作 ！！！");
    // The prompt goes to the fake, which records it, so no message box blocks the test. The window
    // adds the caption itself.
    QCOMPARE(ui_->prompts.size(), std::size_t{1});
    QCOMPARE(ui_->prompts[0].caption, QStringLiteral("提示信息"));
    QCOMPARE(ui_->prompts[0].text, QStringLiteral("请选择查询动作 ！！！"));

    const std::pair<TFocusTarget, QWidget*> targets[] = {
        {TFocusTarget::EditSearch, w.EditSearch},
        {TFocusTarget::EditSearch2, w.EditSearch2},
        {TFocusTarget::CheckListBox, w.CheckListBox},
        {TFocusTarget::EditBaseDir, w.EditBaseDir}};
    for (const auto& [target, widget] : targets) {
      w.SetFocus(target);
      // The focus must land on the widget itself, not on a child; the check waits because it may
      // arrive late.
      QTRY_COMPARE(QApplication::focusWidget(), widget);
    }
    w.SetStatusText(u"正在查询:/a/b");
    QCOMPARE(w.StatusBar1->text(), QStringLiteral("正在查询:/a/b"));
    w.SetStartCaption(u"停止查询");
    QCOMPARE(w.ButtonStart->text(), QStringLiteral("停止查询"));
  }

  // No query has been started here, so close() is accepted and returns true.
  void CloseOutsideARunIsAccepted() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
  }

  // The results live in globals outside the window, yet its destructor has to empty them;
  // otherwise records would stay behind for the next window.
  void DestructionFreesTheResults() {
    g_LogDataList.Add(MakeRecord(1, u"a", u"b", 2));
    g_SelectedItem = 0;
    // Destroyed here instead of in cleanup(), so that the globals can be checked afterwards.
    window_.reset();
    QCOMPARE(g_LogDataList.Count(), std::size_t{0});
    QCOMPARE(FrmMain, nullptr);
  }

 private:
  // Declared before window_: members are destroyed in reverse order, so the window is gone before
  // the fake it refers to.
  std::unique_ptr<TFakeUi> ui_;
  std::unique_ptr<TFrmMain> window_;
};

LQ_UI_TEST_MAIN(TestFrmMain)
#include "frm_main_test.moc"
