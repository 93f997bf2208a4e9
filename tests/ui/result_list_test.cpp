// The result list: its model, the row texts, the remembered row and the
// selection of very many rows.

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <algorithm>
#include <memory>

#include "query/query_run.h"
#include "query/row_text.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui/selected_rows.h"
#include "ui_test_support.h"

namespace {

// The selected rows as merged runs [first, last], each checked to span every column.
QList<QPair<int, int>> SelectedRowRuns(const QItemSelectionModel& selection) {
  // Turns the selection into a form that can be compared directly, however many ranges the view
  // used to build it.
  QList<QPair<int, int>> runs;
  QItemSelection ranges = selection.selection();
  // A selection keeps its ranges in no promised order, and the merging below needs them by first
  // row.
  std::sort(
      ranges.begin(), ranges.end(),
      [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
  for (const QItemSelectionRange& range : ranges) {
    // A range that misses a column yields the run [-1, -1], which no expected selection equals, so
    // the comparison fails.
    if (range.left() != 0 || range.right() != kColumnCount - 1) return {{-1, -1}};
    // The + 1 joins neighbours as well as overlaps: [0, 4] and [5, 9] become [0, 9].
    if (!runs.isEmpty() && range.top() <= runs.back().second + 1) {
      // The maximum keeps a range lying inside the run from shortening it.
      runs.back().second = std::max(runs.back().second, range.bottom());
    } else {
      runs.append({range.top(), range.bottom()});
    }
  }
  return runs;
}

// The clipboard text of row `row`: its nine fields, TAB-separated, CR LF.
QString CopiedRow(const TFrmMain& window, int row) {
  // mid(1) drops the first column, the row number, which is shown in the list but not copied.
  return window.ListViewData(static_cast<std::size_t>(row)).mid(1).join(QLatin1Char('\t')) +
         QStringLiteral("\r\n");
}

}  // namespace

// Checks the list at three levels: the texts of a row, the view's handling of mouse and keys, and
// the selection as ranges of rows. Most tests load records with ShowRecords; some set just a row
// count, since the model takes its number of rows separately from the records. The row remembered
// by a click lives in the global g_SelectedItem, apart from the view's own selection, and several
// tests check that the two can differ.
class TestResultList : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ui_ = std::make_unique<TFakeUi>();
    // The window is not shown here; tests that need real positions, focus or painting show it
    // themselves.
    window_ = std::make_unique<TFrmMain>(*ui_);
  }
  void cleanup() {
    window_.reset();
    ui_.reset();
    // The global outlives the window, so a row remembered in one test would otherwise still be
    // there in the next.
    g_SelectedItem.reset();
  }

  void ModelPassesTheItemModelTester() {
    // Must exist before the rows change, as it follows the model's signals and reports a broken
    // one as a test failure.
    QAbstractItemModelTester tester(window_->ResultModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ShowRecords(*window_, {MakeRecord(0, u"甲", u"屠龙刀", 7),
                           MakeRecord(112, u"乙", u"", 9, u"能量"), MakeRecord(-1, u"", u"", 0)});
    QCOMPARE(window_->ResultModel()->rowCount(), 3);
    // Taking the count to 0 and back leaves the records in place: row 2 shows its date again
    // afterwards.
    window_->SetResultCount(0);
    QCOMPARE(window_->ResultModel()->rowCount(), 0);
    window_->SetResultCount(3);
    QCOMPARE(window_->ResultModel()->index(2, 9).data().toString(),
             QStringLiteral("2024-03-01 10:00:00"));
  }

  // Covers the two choices made by action number: the action's name, with 无法分析 for an unknown one,
  // and whether the count is preceded by s11. The values 110, 111, 115 and 116 sit on both sides
  // of the prefixed range.
  void RowTexts_data() {
    QTest::addColumn<int>("act");
    QTest::addColumn<QString>("s11");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("itemId");
    QTest::newRow("plain item") << 0 << "x"
                                << "取回物品"
                                << "123";
    QTest::newRow("110 plain") << 110 << "x"
                               << "无法分析"
                               << "123";
    QTest::newRow("111 prefixed") << 111 << "元宝"
                                  << "元宝改变"
                                  << "元宝 123";
    // An empty prefix still leaves its separating space.
    QTest::newRow("111 empty s11") << 111 << ""
                                   << "元宝改变"
                                   << " 123";
    QTest::newRow("114 prefixed") << 114 << "灵符"
                                  << "灵符改变"
                                  << "灵符 123";
    // Name and prefix are decided separately: 115 has no known name but is still prefixed.
    QTest::newRow("115 unknown, prefixed") << 115 << "y"
                                           << "无法分析"
                                           << "y 123";
    QTest::newRow("116 plain") << 116 << "y"
                               << "无法分析"
                               << "123";
    QTest::newRow("17 unknown") << 17 << ""
                                << "无法分析"
                                << "123";
    QTest::newRow("negative") << -1 << ""
                              << "无法分析"
                              << "123";
  }
  void RowTexts() {
    QFETCH(int, act);
    QFETCH(QString, s11);
    QFETCH(QString, action);
    QFETCH(QString, itemId);
    // The record under test is second, so its row number 1 also shows that the number follows the
    // position.
    ShowRecords(*window_, {MakeRecord(5, u"first", u"", 1),
                           MakeRecord(act, u"人物", u"物品", 123, s11.toStdU16String(), u"对象")});
    const QStringList texts = window_->ListViewData(1);
    QCOMPARE(texts, QStringList({"1", action, "3", "330", "266", "人物", "物品", itemId, "对象",
                                 "2024-03-01 10:00:00"}));
    const QAbstractItemModel* model = window_->ResultModel();
    // The cells the view asks the model for must agree with the row's text list, column by column.
    for (int column = 0; column < texts.size(); ++column) {
      QCOMPARE(model->index(1, column).data().toString(), texts[column]);
    }
    QCOMPARE(window_->ListViewData(0).front(), QStringLiteral("0"));
  }

  void RowsBeyondTheRecordsHaveNoTexts() {
    TLogData rec = MakeRecord(3, u"a", u"b", 1);
    // A negative coordinate must be shown with its sign, not as a large unsigned number.
    rec.nX = -1;
    ShowRecords(*window_, {rec});
    window_->SetResultCount(3);  // more rows than records
    QCOMPARE(window_->ListViewData(0).at(3), QStringLiteral("-1"));
    // Row 1 exists in the model but has no record, while row 100 is beyond both; the answer is the
    // same empty list.
    QVERIFY(window_->ListViewData(1).isEmpty());
    QVERIFY(window_->ListViewData(100).isEmpty());
    QVERIFY(!window_->ResultModel()->index(2, 1).data().isValid());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // repaint() paints at once, so a failure there would fall within this test.
    window_->ListView->viewport()->repaint();  // paints the rows without records
  }

  // What is remembered after a click is the lowest selected row, not the clicked one. Clicking 3
  // and then Ctrl-clicking 10 keeps 3; Ctrl-clicking 1 changes it to 1, and Ctrl-clicking 1 again
  // takes it back to 3.
  void ClickRemembersTheLowestSelectedRow() {
    std::vector<TLogData> records;
    for (int i = 0; i < 20; ++i) records.push_back(MakeRecord(i % 5, u"n", u"i", i));
    ShowRecords(*window_, records);
    TResultView* list = window_->ListView;
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QWidget* viewport = list->viewport();
    const auto rowPoint = [&](int row) {
      return list->visualRect(window_->ResultModel()->index(row, 2)).center();
    };
    QCOMPARE(g_SelectedItem, std::nullopt);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowPoint(3));
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(3));

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(10));
    QVERIFY(list->selectionModel()->isRowSelected(3, {}));
    QVERIFY(list->selectionModel()->isRowSelected(10, {}));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(3));

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(1));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(1));  // deselects
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(3));

    // Keyboard moves and right-clicks leave the remembered row alone.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowPoint(5));
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(5));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(list->selectionModel()->isRowSelected(6, {}));
    // The key moved the selection to row 6, yet the remembered row stays 5.
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(5));
    QTest::mouseClick(viewport, Qt::RightButton, {}, rowPoint(8));
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(5));
    // The copy key is no command of the list: the clipboard stays as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // Below the last row: the selection goes and nothing is remembered.
    const QRect last = list->visualRect(window_->ResultModel()->index(19, 2));
    QPoint below(last.center().x(), last.bottom() + 20);
    // Makes sure that the point lies inside the viewport, so the click really falls on the empty
    // area under the rows.
    QVERIFY(below.y() < viewport->height());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    QVERIFY(!list->selectionModel()->hasSelection());
    QCOMPARE(g_SelectedItem, std::nullopt);
  }

  // Home and End in a large result: whole rows selected as one range each,
  // the remembered row left alone, and the copy taking the new selection.
  void HomeAndEndGoToTheFirstAndLastRow() {
    constexpr int kRows = 100'000;
    constexpr int kLast = kRows - 1;
    std::vector<TLogData> records;
    records.reserve(kRows);
    // Counts of six digits: every copied row has the same length.
    for (int i = 0; i < kRows; ++i) records.push_back(MakeRecord(i % 5, u"n", u"i", 100000 + i));
    ShowRecords(*window_, records);
    TResultView* list = window_->ListView;
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const QPoint row3 = list->visualRect(window_->ResultModel()->index(3, 2)).center();
    // A real click sets the remembered row to 3, the value it must keep through all the key steps.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(3));
    const QItemSelectionModel& selection = *list->selectionModel();

    struct TStep {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int current;
      QList<QPair<int, int>> selected;
    };
    // Each step starts from the state the previous one left, so the order matters. Shift extends
    // from the last row reached without Shift: after Up to kLast - 1, Shift+Home selects 0 to
    // kLast - 1, and Shift+Ctrl+End then selects from kLast - 1 to kLast. Ctrl by itself changes
    // nothing for Home and End.
    const TStep steps[] = {
        {Qt::Key_End, Qt::NoModifier, kLast, {{kLast, kLast}}},
        {Qt::Key_Home, Qt::NoModifier, 0, {{0, 0}}},
        {Qt::Key_End, Qt::ControlModifier, kLast, {{kLast, kLast}}},
        {Qt::Key_Home, Qt::ControlModifier, 0, {{0, 0}}},
        {Qt::Key_End, Qt::ShiftModifier, kLast, {{0, kLast}}},
        {Qt::Key_Up, Qt::NoModifier, kLast - 1, {{kLast - 1, kLast - 1}}},
        {Qt::Key_Home, Qt::ShiftModifier, 0, {{0, kLast - 1}}},
        {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, kLast, {{kLast - 1, kLast}}},
        {Qt::Key_Home, Qt::NoModifier, 0, {{0, 0}}},
        {Qt::Key_Down, Qt::NoModifier, 1, {{1, 1}}},
        {Qt::Key_Down, Qt::NoModifier, 2, {{2, 2}}},
        {Qt::Key_End, Qt::ShiftModifier, kLast, {{2, kLast}}},
        {Qt::Key_Home, Qt::ShiftModifier, 0, {{0, 2}}},
    };
    int step = 0;
    for (const TStep& s : steps) {
      QTest::keyClick(list, s.key, s.modifiers);
      const QString where = QStringLiteral("step %1").arg(step++);
      QCOMPARE(list->currentIndex().row(), s.current);
      QVERIFY2(SelectedRowRuns(selection) == s.selected, qPrintable(where));
      QCOMPARE(g_SelectedItem, std::optional<std::size_t>(3));
    }

    // The focus frame goes round the current row across all ten columns.
    const QRect frame = list->FocusFrameRect();
    int rowWidth = 0;
    for (int column = 0; column < kColumnCount; ++column) rowWidth += list->columnWidth(column);
    QCOMPARE(frame.left(), list->columnViewportPosition(0));
    QCOMPARE(frame.width(), rowWidth);
    QCOMPARE(frame.top(), list->rowViewportPosition(0));
    QCOMPARE(frame.height(), list->rowHeight(0));

    QTest::keyClick(list, Qt::Key_End);
    // The jump must also scroll, or the current row would be far outside the viewport.
    QVERIFY(list->visualRect(list->currentIndex()).intersects(list->viewport()->rect()));
    list->viewport()->repaint();
    window_->PopupMenu_COPY->trigger();
    // The copy takes the selected last row, although the remembered row is still 3.
    QCOMPARE(ui_->clipboard, CopiedRow(*window_, kLast));
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Home, Qt::ShiftModifier);
    window_->PopupMenu_COPY->trigger();
    // Up and Shift+Home select rows 0 to kLast - 1, which makes kLast rows. With equal lengths,
    // the whole text is that many times the first row's.
    QCOMPARE(ui_->clipboard.size(), kLast * CopiedRow(*window_, 0).size());
    QVERIFY(ui_->clipboard.startsWith(CopiedRow(*window_, 0) + CopiedRow(*window_, 1)));
    QVERIFY(ui_->clipboard.endsWith(CopiedRow(*window_, kLast - 1)));
  }

  // Shift+F10 and the menu key open the popup menu at the current row.
  void KeyboardOpensThePopupMenuAtTheCurrentRow_data() {
    QTest::addColumn<bool>("menuKey");
    QTest::newRow("Shift+F10") << false;
    QTest::newRow("menu key") << true;
  }
  void KeyboardOpensThePopupMenuAtTheCurrentRow() {
    QFETCH(bool, menuKey);
    std::vector<TLogData> records(40, MakeRecord(2, u"b", u"x", 1));
    ShowRecords(*window_, records);
    TResultView* list = window_->ListView;
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(window_->ResultModel()->index(2, 4)).center());
    // Two steps down from the clicked row 2 make row 4 current, so a menu placed at the clicked
    // row would be noticed.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 4);
    if (menuKey) {
      // What the platform sends for the menu key: a keyboard context menu event.
      const QPoint centre = list->viewport()->rect().center();
      // The event carries the centre of the viewport as its position. The menu must ignore that
      // and open at the current row.
      QContextMenuEvent event(QContextMenuEvent::Keyboard, centre,
                              list->viewport()->mapToGlobal(centre));
      QApplication::sendEvent(list->viewport(), &event);
    } else {
      QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY(window_->PopupMenu->isVisible());
    const QRect row = list->FocusFrameRect();
    // The menu's corner belongs at the bottom left of the focus frame, just under the row.
    QCOMPARE(window_->PopupMenu->pos(), list->viewport()->mapToGlobal(row.bottomLeft()));
    QTest::keyClick(window_->PopupMenu, Qt::Key_Escape);
    QTRY_VERIFY(!window_->PopupMenu->isVisible());
    QCOMPARE(list->currentIndex().row(), 4);
  }

  void HeaderClickDoesNotSelectOrSort() {
    // The names are in descending order, b before a, so an ascending sort on that column would
    // change row 0.
    ShowRecords(*window_, {MakeRecord(2, u"b", u"x", 1), MakeRecord(1, u"a", u"y", 2)});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QHeaderView* header = window_->ListView->horizontalHeader();
    // Aims ten pixels into section 5, the column whose text is compared below, away from the
    // section's edge.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
    QVERIFY(!window_->ListView->selectionModel()->hasSelection());
    QCOMPARE(window_->ListViewData(0).at(5), QStringLiteral("b"));
  }

  // A right-click anywhere in the list opens its popup menu, on the header too.
  void PopupMenuOpensOnRowsAndHeader() {
    ShowRecords(*window_, {MakeRecord(2, u"b", u"x", 1)});
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    TResultView* list = window_->ListView;
    const QPoint row = list->visualRect(window_->ResultModel()->index(0, 2)).center();
    // With a single row, 60 pixels under its middle is empty space.
    const QPoint belowRows(row.x(), row.y() + 60);
    const QPoint header(list->horizontalHeader()->sectionViewportPosition(5) + 10,
                        list->horizontalHeader()->height() / 2);
    const std::pair<QWidget*, QPoint> places[] = {{list->viewport(), row},
                                                  {list->viewport(), belowRows},
                                                  {list->horizontalHeader()->viewport(), header}};
    for (const auto& [widget, pos] : places) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
      QApplication::sendEvent(widget, &event);
      QTRY_VERIFY2(window_->PopupMenu->isVisible(), qPrintable(QString::number(pos.y())));
      // Opened by mouse, the menu appears at the pointer, unlike the keyboard case, which uses the
      // current row.
      QCOMPARE(window_->PopupMenu->pos(), widget->mapToGlobal(pos));
      // Closed again so that the next place has to open it anew.
      window_->PopupMenu->hide();
    }
  }

  void RowsHaveOneFixedHeight() {
    QHeaderView* rows = window_->ListView->verticalHeader();
    window_->SetResultCount(1000);
    QCOMPARE(rows->sectionSize(0), rows->defaultSectionSize());
    QCOMPARE(rows->sectionSize(999), rows->defaultSectionSize());
    // The total length shows that no row in between differs, which the first and last row alone
    // could not.
    QCOMPARE(rows->length(), 1000 * rows->defaultSectionSize());
  }

  void SelectAllOfTenMillionRowsIsOneRange() {
    constexpr int kRows = 10'000'000;
    window_->SetResultCount(kRows);  // no records behind them: the model reads none
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Gives select-all an existing selection to replace, so a leftover range would show in the
    // count below.
    window_->ListView->selectRow(7);
    const std::optional<std::size_t> remembered = 7;
    // Set by hand, because selecting from code is not a click. Select-all must leave it as it is.
    g_SelectedItem = remembered;
    window_->PopupMenu_SELECTALL->trigger();
    const QItemSelectionModel* selection = window_->ListView->selectionModel();
    // One range covers all rows; a range for each row would make the selection itself ten million
    // entries long.
    QCOMPARE(selection->selection().size(), 1);
    QVERIFY(selection->isRowSelected(0, {}));
    QVERIFY(selection->isRowSelected(kRows - 1, {}));
    QCOMPARE(g_SelectedItem, remembered);
    // Painting must cope with the huge selection and with rows that have no record.
    window_->ListView->viewport()->repaint();

    const TSelectedRows rows(selection->selection());
    QVERIFY(rows.Contains(kRows / 2));
    QCOMPARE(rows.First(), std::optional<int>(0));
    // Calls the click handler directly: it remembers row 0, the first selected row, in place of 7.
    window_->ListViewClick();
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(0));

    window_->SetResultCount(0);  // a new query: the selection goes with the rows
    QVERIFY(!selection->hasSelection());
  }

  // The ranges come out of order, touch each other (5 and 6 to 8) and overlap (30 to 32 and 31 to
  // 40). Together they must act as rows 5 to 8 and 30 to 40.
  void SelectedRowsFromRanges() {
    auto* model = window_->ResultModel();
    window_->SetResultCount(50);
    QItemSelection selection;
    selection.select(model->index(30, 0), model->index(32, 9));
    selection.select(model->index(5, 0), model->index(5, 9));
    selection.select(model->index(6, 0), model->index(8, 9));
    selection.select(model->index(31, 0), model->index(40, 9));
    const TSelectedRows rows(selection);
    const QList<int> inside = {5, 6, 8, 30, 35, 40};
    // 4, 9, 29 and 41 lie directly beside the two blocks and would reveal a bound that is off by
    // one.
    const QList<int> outside = {0, 4, 9, 29, 41, 49};
    for (int row : inside) QVERIFY2(rows.Contains(row), qPrintable(QString::number(row)));
    for (int row : outside) QVERIFY2(!rows.Contains(row), qPrintable(QString::number(row)));
    QCOMPARE(rows.First(), std::optional<int>(5));
    QVERIFY(TSelectedRows(QItemSelection()).Empty());
  }

 private:
  // Declared first and so destroyed last, after the window that uses it.
  std::unique_ptr<TFakeUi> ui_;
  std::unique_ptr<TFrmMain> window_;
};

// Supplies main(), which creates the application object before the test object, since widgets
// cannot exist without it.
LQ_UI_TEST_MAIN(TestResultList)
#include "result_list_test.moc"
