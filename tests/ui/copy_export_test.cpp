// The result list's popup commands: the clipboard texts and the export files.

#include <QDateEdit>
#include <QFile>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "query/query_run.h"
#include "ui/button_edit.h"
#include "ui/date_picker.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui_test_support.h"

namespace {

// Binary mode keeps CR LF as it is on Windows too. A file that cannot be opened reads as empty, so
// a test that needs the file to be there must check that separately.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// Each test fills the global result list, triggers actions of a window built on a fake UI, and
// compares the clipboard text or the file's bytes with the expected row lines. The hooks `onPump`
// and `onSaveDialog` run test code in the middle of a command, which is how the tests change the
// selection or replace the result while rows are being collected or the dialog is open.
class TestCopyExport : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each data row, so counters such as
  // `clipboardWrites` start anew with the fake.
  void init() {
    ui_ = std::make_unique<TFakeUi>();
    window_ = std::make_unique<THookedFrmMain>(*ui_);
  }
  // The window goes first, as it was built with a reference to the fake. The selected item and the
  // error box are global and outlive both; the box must be cleared because the tests' handlers
  // capture a local list by reference.
  void cleanup() {
    window_.reset();
    ui_.reset();
    g_SelectedItem.reset();
    App()->SetErrorBox({});
  }

  void SingleFieldCopies_data() {
    // The command is the action's object name, by which the test looks it up in the window.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("character") << "PopupMenu_COPYCHARNAME"
                               << "张三";
    QTest::newRow("item") << "PopupMenu_COPYITEMNAME"
                          << "金创药";
    // The expected text is what the row line shows for row 0, the word and the count 42 joined by
    // a space, not the bare number.
    QTest::newRow("item ID with prefix") << "PopupMenu_COPYMAKEINDEX"
                                         << "能量 42";
    QTest::newRow("other party") << "PopupMenu_COPYOBJCHARNAME"
                                 << "李四";
  }
  void SingleFieldCopies() {
    QFETCH(QString, command);
    QFETCH(QString, text);
    ShowRecords(*window_, FourRecords());
    QAction* action = window_->findChild<QAction*>(command);
    QVERIFY(action);

    action->trigger();  // nothing remembered yet
    QCOMPARE(ui_->clipboardWrites, 0);

    // The click needs a window on screen: only a laid-out list has a usable rectangle for the row.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QRect row0 = window_->ListView->visualRect(window_->ResultModel()->index(0, 3));
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates as
    // well.
    QTest::mouseClick(window_->ListView->viewport(), Qt::LeftButton, {}, row0.center());
    QCOMPARE(g_SelectedItem, std::optional<std::size_t>(0));
    action->trigger();
    QCOMPARE(ui_->clipboardWrites, 1);
    QCOMPARE(ui_->clipboard, text);

    // A row no longer in the list is not read.
    g_SelectedItem = 4;
    // The four records have indexes 0 to 3, so 4 is the first one past the end; the write count
    // must stay at 1.
    action->trigger();
    QCOMPARE(ui_->clipboardWrites, 1);
  }

  void CopySelectedRows() {
    ShowRecords(*window_, FourRecords());
    QItemSelectionModel* selection = window_->ListView->selectionModel();
    // Select adds to what is already selected, and Rows widens the one cell to its whole row.
    const auto selectRow = [&](int row) {
      selection->select(window_->ResultModel()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    window_->PopupMenu_COPY->trigger();
    // Unlike the single-field commands, which leave the clipboard alone when they have no row,
    // this one does write.
    QCOMPARE(ui_->clipboardWrites, 1);
    QCOMPARE(ui_->clipboard, QString());  // nothing selected: an empty text

    // Selected in the order 3, 1, 2, but expected in list order 1, 2, 3, with CR LF after the last
    // line too.
    selectRow(3);
    selectRow(1);
    selectRow(2);
    window_->PopupMenu_COPY->trigger();
    QCOMPARE(ui_->clipboard, ToQ(kLine1 + u"\r\n" + kLine2 + u"\r\n" + kLine3 + u"\r\n"));

    window_->PopupMenu_SELECTALL->trigger();
    window_->PopupMenu_COPY->trigger();
    QCOMPARE(ui_->clipboard,
             ToQ(kLine0 + u"\r\n" + kLine1 + u"\r\n" + kLine2 + u"\r\n" + kLine3 + u"\r\n"));
  }

  void ExportAllAndSelected() {
    TempDir dir;
    ShowRecords(*window_, FourRecords());
    const std::string all = dir / "all.txt";
    ui_->saveAnswer = QString::fromStdString(all);
    window_->N2->trigger();
    QCOMPARE(ui_->saveDialogs, 1);
    QCOMPARE(ui_->saveFilter, QStringLiteral("*.txt"));
    // No file name has been confirmed in this window yet, so the dialog is offered an empty one.
    QCOMPARE(ui_->saveInitialName, QString());
    std::string expected;
    for (const auto& line : {kLine0, kLine1, kLine2, kLine3}) {
      // The file is expected in the ANSI code page, so the lines are converted before they are
      // compared as bytes.
      expected += platform::ToAnsi(line) + "\r\n";
    }
    QCOMPARE(ReadBytes(all), expected);
    QVERIFY(expected.find("?") != std::string::npos);  // the character GBK lacks

    // Selected rows only, from three ranges selected out of order, into a name
    // without extension, replacing what is there.
    const std::string selected = dir.Write("picked", "old contents that must go");
    for (int row : {3, 0, 2}) {
      window_->ListView->selectionModel()->select(
          window_->ResultModel()->index(row, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ui_->saveAnswer = QString::fromStdString(selected);
    window_->N1->trigger();
    QCOMPARE(ui_->saveInitialName, QString::fromStdString(all));  // the last confirmed name
    // Rows 0, 2 and 3 come out in list order whatever the order of selection, and comparing the
    // whole file shows that nothing of the old contents is left.
    QCOMPARE(ReadBytes(selected), platform::ToAnsi(kLine0) + "\r\n" + platform::ToAnsi(kLine2) +
                                      "\r\n" + platform::ToAnsi(kLine3) + "\r\n");
    // The name is taken as it was given: the filter's extension is not appended.
    QVERIFY(!std::filesystem::exists(selected + ".txt"));
  }

  void ExportWithNothingSelectedWritesAnEmptyFile() {
    TempDir dir;
    ShowRecords(*window_, FourRecords());
    const std::string path = dir.Write("empty.txt", "previous export");
    ui_->saveAnswer = QString::fromStdString(path);
    // Nothing is selected, and the confirmed file is still replaced: the previous export must be
    // cut to zero bytes, not kept.
    window_->N1->trigger();
    QVERIFY(std::filesystem::exists(path));
    QCOMPARE(std::filesystem::file_size(path), std::uintmax_t{0});
  }

  void CancelledExportWritesNothing() {
    TempDir dir;
    ShowRecords(*window_, FourRecords());
    const std::string first = dir / "first.txt";
    ui_->saveAnswer = QString::fromStdString(first);
    window_->N2->trigger();
    // Removed so that the folder is empty again and a file found there later can only come from
    // the cancelled exports.
    std::filesystem::remove(first);

    // With no answer set the fake's dialog counts as cancelled.
    ui_->saveAnswer.reset();
    window_->N2->trigger();
    window_->N1->trigger();
    // One confirmed dialog and two cancelled ones.
    QCOMPARE(ui_->saveDialogs, 3);
    QVERIFY(std::filesystem::is_empty(dir.Path()));
    // Cancelling keeps the last confirmed name, though its file is gone by now.
    QCOMPARE(window_->SaveDialog.FileName, QString::fromStdString(first));
  }

  void ExportErrorReachesTheErrorBox() {
    TempDir dir;
    ShowRecords(*window_, FourRecords());
    QStringList errors;
    App()->SetErrorBox([&errors](const QString& text) { errors << text; });
    // The parent folder does not exist, so the file cannot even be created.
    const std::string path = dir / "no-such-folder/out.txt";
    ui_->saveAnswer = QString::fromStdString(path);
    // The zero timer has the event loop that QTRY_COMPARE runs trigger the export, not this
    // function, so the error has to reach the box from inside the loop.
    QTimer::singleShot(0, window_->N2, &QAction::trigger);
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("out.txt")), qPrintable(errors[0]));
    // A file that is created but cannot be written.
    if (std::filesystem::exists("/dev/full")) {
      // On Linux this device opens normally and refuses each write as if the disk were full; on
      // systems without it this part is skipped.
      ui_->saveAnswer = QStringLiteral("/dev/full");
      QTimer::singleShot(0, window_->N2, &QAction::trigger);
      QTRY_COMPARE(errors.size(), 2);
      QVERIFY2(errors[1].contains(QStringLiteral("/dev/full")), qPrintable(errors[1]));
    }
    // The loop goes on: the window still works afterwards.
    const qsizetype errorCount = errors.size();
    ui_->saveAnswer = QString::fromStdString(dir / "out.txt");
    QTimer::singleShot(0, window_->N2, &QAction::trigger);
    QTRY_VERIFY(std::filesystem::exists(dir / "out.txt"));
    QCOMPARE(errors.size(), errorCount);
  }

  // An export never replaces a log file of the base directory queried or
  // typed: the error box names the file and the log stays as it was.
  void ExportToALogFileOfTheBaseIsRefused() {
    TempDir tree;
    WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"5", u"新人", u"新物品", u"1")});
    const std::string log = tree / "2024-03-01/Log-1.txt";
    const std::string before = ReadBytes(log);
    window_->EditBaseDir->setText(QString::fromStdString(tree.Path().string()));
    ShowRecords(*window_, FourRecords());
    QStringList errors;
    App()->SetErrorBox([&errors](const QString& text) { errors << text; });
    // The first target is an existing log, the second a log name in the same folder that has no
    // file yet; both must be refused.
    for (const std::string& target : {log, tree / "2024-03-01/Log-2.txt"}) {
      ui_->saveAnswer = QString::fromStdString(target);
      const qsizetype seen = errors.size();
      QTimer::singleShot(0, window_->N2, &QAction::trigger);
      // Exactly one more error for each target; the count is taken before the timer can fire.
      QTRY_COMPARE(errors.size(), seen + 1);
      QVERIFY2(errors.back().contains(QString::fromStdString(target)), qPrintable(errors.back()));
    }
    QCOMPARE(ReadBytes(log), before);
    // The refusal has to come before the file is opened for writing, or an empty log would be left
    // here.
    QVERIFY(!std::filesystem::exists(tree / "2024-03-01/Log-2.txt"));
  }

  void CopyPumpsEveryHundredRows() {
    std::vector<TLogData> records(250, MakeRecord(1, u"a", u"b", 1));
    ShowRecords(*window_, records);
    window_->PopupMenu_SELECTALL->trigger();
    // Holds the number of clipboard writes seen at each pump.
    QList<int> selectedAtPump;
    window_->onPump = [&](int) { selectedAtPump << ui_->clipboardWrites; };
    window_->PopupMenu_COPY->trigger();
    QCOMPARE(window_->pumps, 3);                      // before rows 0, 100 and 200
    QCOMPARE(selectedAtPump, QList<int>({0, 0, 0}));  // all before the clipboard is set
    QCOMPARE(ui_->clipboard.count(QStringLiteral("\r\n")), 250);

    // Counted afresh for the export: 250 rows again give three pumps, and all three must be over
    // when the dialog opens.
    window_->pumps = 0;
    TempDir dir;
    ui_->saveAnswer = QString::fromStdString(dir / "x.txt");
    ui_->onSaveDialog = [&] { QCOMPARE(window_->pumps, 3); };  // rows collected first
    window_->N2->trigger();
    // The comparison in the hook runs only if the dialog opens, so this makes sure that it did.
    QCOMPARE(ui_->saveDialogs, 1);
  }

  // A query started from a pump of "复制" replaces the rows under it.
  void QueryStartedInsideTheCopyPump() {
    TempDir tree;
    WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"5", u"新人", u"新物品", u"1")});
    window_->EditBaseDir->setText(QString::fromStdString(tree.Path().string()));
    window_->DateTimeEditBegin->setDate(QDate(2024, 3, 1));
    window_->DateTimeEditEnd->setDate(QDate(2024, 3, 1));

    std::vector<TLogData> records(350, MakeRecord(1, u"旧人", u"旧物品", 1));
    ShowRecords(*window_, records);
    window_->PopupMenu_SELECTALL->trigger();
    bool started = false;
    window_->onPump = [&](int pump) {
      // Pumps count from 1: the first comes before row 0, the second before row 100, so rows 0 to
      // 99 have been read when the query starts. The flag keeps it to a single start.
      if (pump == 2 && !started) {
        started = true;
        QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
      }
    };
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->PopupMenu_COPY->trigger();
    QVERIFY(started);
    // The log file has one line, so the new result is one record.
    QCOMPARE(g_LogDataList.Count(), std::size_t{1});
    QCOMPARE(window_->ResultModel()->rowCount(), 1);
    const QStringList lines = ui_->clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 100);  // the rows read before the query replaced them
    // A line with the new name would mean that the copy went on through the replaced list with its
    // old row numbers.
    for (const QString& line : lines) QVERIFY(line.contains(QStringLiteral("旧人")));
  }

  // Many rows: the file spans many pumps and many converted blocks.
  void LargeExport() {
    constexpr int kRows = 250000;
    // Each record's count is its row number, so every line is different and a lost, doubled or
    // misplaced row shows up.
    for (int i = 0; i < kRows; ++i) g_LogDataList.Add(MakeRecord(4, u"孙七", u"铁剑", i));
    window_->SetResultCount(g_LogDataList.Count());
    const auto line = [](int row) {
      // The two tabs after %1 enclose the empty other party; it keeps its place because the date
      // follows it.
      return QStringLiteral("捡取物品\t3\t330\t266\t孙七\t铁剑\t%1\t\t2024-03-01 10:00:00")
          .arg(row);
    };
    // Builds the whole expected file from the rows the predicate accepts, in list order.
    const auto expectedFile = [&](const std::function<bool(int)>& exported) {
      std::string bytes;
      for (int i = 0; i < kRows; ++i) {
        if (exported(i)) bytes += platform::ToAnsi(line(i).toStdU16String()) + "\r\n";
      }
      return bytes;
    };
    TempDir dir;

    // A record added while the dialog is open is not one of the rows.
    ui_->onSaveDialog = [] { g_LogDataList.Add(MakeRecord(4, u"孙七", u"铁剑", kRows)); };
    ui_->saveAnswer = QString::fromStdString(dir / "all.txt");
    window_->N2->trigger();
    const std::string all = ReadBytes(dir / "all.txt");
    const QStringList lines = ToQ(platform::FromAnsi(all)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), kRows + 1);  // the last line ends with CR LF too
    QCOMPARE(lines.front(), line(0));
    QCOMPARE(lines[kRows - 1], line(kRows - 1));
    QCOMPARE(lines.back(), QString());
    QVERIFY(all == expectedFile([](int) { return true; }));

    // Three ranges, one of them across many pumps, and a row selected inside
    // a pump before its turn. What changes while the dialog is open is not
    // exported: the rows are those fixed before it.
    QItemSelection ranges;
    const auto addRange = [&](int top, int bottom) {
      const TResultModel* model = window_->ResultModel();
      ranges.select(model->index(top, 0), model->index(bottom, 9));
    };
    addRange(10, 249);
    addRange(99950, 150122);
    addRange(kRows - 1, kRows - 1);
    QItemSelectionModel* selection = window_->ListView->selectionModel();
    // ClearAndSelect drops any earlier selection, so just these ranges are in force when the
    // export starts.
    selection->select(ranges, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window_->pumps = 0;
    window_->onPump = [&](int pump) {
      // The second pump comes before row 100, so row 300 is selected while it is still ahead and
      // has to be exported.
      if (pump == 2) {
        selection->select(window_->ResultModel()->index(300, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
    };
    ui_->onSaveDialog = [&] {
      // The pumps follow the rows walked, not the rows selected: 250000 / 100 = 2500, the last one
      // before row 249900.
      QCOMPARE(window_->pumps, kRows / 100);
      selection->clearSelection();
    };
    ui_->saveAnswer = QString::fromStdString(dir / "picked.txt");
    window_->N1->trigger();
    QCOMPARE(ui_->saveDialogs, 2);
    const std::string picked = ReadBytes(dir / "picked.txt");
    // Rows 10 to 249 are 240 lines and rows 99950 to 150122 are 50173; the last row and the added
    // row 300 give one each.
    QCOMPARE(std::count(picked.begin(), picked.end(), '\n'), 240 + 50173 + 1 + 1);
    QVERIFY(picked == expectedFile([](int i) {
              return (i >= 10 && i <= 249) || i == 300 || (i >= 99950 && i <= 150122) ||
                     i == kRows - 1;
            }));
  }

  // The rows fixed for an export belong to the result of that moment: when a
  // query replaces it before the file is written, no line of either result is
  // written.
  void ExportOfAReplacedResultWritesNoLine_data() {
    QTest::addColumn<bool>("selectedOnly");
    // Says when the query replaces the result: with the dialog open, when the rows have been
    // collected, or in a pump while they still are.
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("selected, query inside a pump") << true << false;
    QTest::newRow("all, query inside a pump") << false << false;
    QTest::newRow("selected, replaced during the dialog") << true << true;
    QTest::newRow("all, replaced during the dialog") << false << true;
  }
  void ExportOfAReplacedResultWritesNoLine() {
    QFETCH(bool, selectedOnly);
    QFETCH(bool, inDialog);
    TempDir tree;
    WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"5", u"新人", u"新物品", u"1")});
    window_->EditBaseDir->setText(QString::fromStdString(tree.Path().string()));
    window_->DateTimeEditBegin->setDate(QDate(2024, 3, 1));
    window_->DateTimeEditEnd->setDate(QDate(2024, 3, 1));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    // 350 rows mean pumps before rows 0, 100, 200 and 300, so the second one falls in the middle
    // of collecting.
    ShowRecords(*window_, std::vector<TLogData>(350, MakeRecord(1, u"旧人", u"旧物品", 1)));
    window_->PopupMenu_SELECTALL->trigger();
    bool started = false;
    const auto startQuery = [&] {
      // Set before the click, because the query runs inside it and may pump as well.
      started = true;
      QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    };
    if (inDialog) {
      ui_->onSaveDialog = startQuery;
    } else {
      window_->onPump = [&](int pump) {
        if (pump == 2 && !started) startQuery();
      };
    }
    // The file lies in the queried base directory but not as a log of a dated folder, so the
    // export is not refused as in the log file test.
    const std::string path = tree.Write("out.txt", "previous export");
    ui_->saveAnswer = QString::fromStdString(path);
    (selectedOnly ? window_->N1 : window_->N2)->trigger();
    QVERIFY(started);
    // The dialog still opens once, even when the result was already replaced during collecting.
    QCOMPARE(ui_->saveDialogs, 1);
    QCOMPARE(g_LogDataList.Count(), std::size_t{1});
    QCOMPARE(window_->ResultModel()->rowCount(), 1);
    // The old rows no longer exist and the new one was never chosen, so neither may appear; the
    // previous export is gone too.
    QCOMPARE(ReadBytes(path), std::string());
  }

 private:
  // Declared before the window, so that it is also destroyed after it.
  std::unique_ptr<TFakeUi> ui_;
  std::unique_ptr<THookedFrmMain> window_;
};

LQ_UI_TEST_MAIN(TestCopyExport)
#include "copy_export_test.moc"
