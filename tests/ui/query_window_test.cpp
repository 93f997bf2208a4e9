// Queries driven through the window's Start/Stop button over small log trees.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

#include "logdata/stop_flag.h"
#include "query/query_run.h"
#include "ui/button_edit.h"
#include "ui/check_list_box.h"
#include "ui/clamped_progress_bar.h"
#include "ui/date_picker.h"
#include "ui/result_model.h"
#include "ui/result_view.h"
#include "ui_test_support.h"

namespace {

// Anchored at both ends, so a status that still names a file does not match. The milliseconds stay
// open because they differ from run to run.
const QRegularExpression kFinished(QStringLiteral("^查询已完成 用时:\\d+毫秒$"));

// What a pump of the run saw of the window.
struct TPumpView {
  int rows;
  // Taken with isVisible(), which is true just for a widget whose parents are shown too, so the
  // window must be on screen before the run.
  bool panelVisible;
  QString caption;
};

// `days` day folders from 2024-03-01 on, each with one log file of `lines` lines.
void WriteDays(const TempDir& tree, int days, int lines) {
  // The day number goes into the character name and the line number into the count, so a result
  // row can be traced back to its folder. WriteDays(tree, 5, 3) gives folders 2024-03-01 to
  // 2024-03-05 and 15 lines in all.
  for (int d = 0; d < days; ++d) {
    const QString day = QDate(2024, 3, 1).addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<std::u16string> content;
    for (int j = 0; j < lines; ++j) {
      content.push_back(LogLine(u"4", QStringLiteral("人物%1").arg(d).toStdU16String(), u"物品",
                                QString::number(j).toStdU16String()));
    }
    WriteLogFile(tree, (day + QStringLiteral("/Log-1.txt")).toStdString(), content);
  }
}

}  // namespace

// Runs whole queries by clicking the window's start button. The run takes place inside
// QTest::mouseClick, so a test can check the outcome as soon as the click returns. What happens
// midway is reached through onPump, and zero timers set there fire while the run handles events,
// which is how stop clicks and close requests arrive during a run.
class TestQueryWindow : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test function and each data row, so no test sees the inputs or
  // prompts of another. The window must be active because the focus checks read the application's
  // focus widget.
  void init() {
    ui_ = std::make_unique<TFakeUi>();
    window_ = std::make_unique<THookedFrmMain>(*ui_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() {
    // The window keeps using *ui_ for its prompts, so it must be destroyed before the fake.
    window_.reset();
    ui_.reset();
  }

  void QueryOverALogTree() {
    TempDir tree;
    WriteLogFile(
        tree, "2024-03-01/Log-a.txt",
        {LogLine(u"0", u"张三", u"屠龙刀", u"101"), LogLine(u"8", u"李四", u"木剑", u"7")});
    WriteLogFile(tree, "2024-03-01/Log-b.txt", {LogLine(u"112", u"张三", u"-", u"5")});
    // Holds a well-formed log line under a name that is not a log file's. If it were read, the
    // result would have five rows instead of four.
    WriteLogFile(tree, "2024-03-01/notes.txt", {LogLine(u"1", u"不是日志", u"x", u"1")});
    // The upper-case extension must be accepted too. 2024-03-02 has no folder, and the query has
    // to pass over that gap.
    WriteLogFile(tree, "2024-03-03/Log-c.TXT", {LogLine(u"4", u"王五", u"金创药", u"3")});
    SetInputs(tree, QDate(2024, 3, 1), QDate(2024, 3, 3));

    std::vector<TPumpView> seen;
    QStringList statusTexts;
    // Only snapshots are taken here, and the checks follow after the run. A failed QCOMPARE inside
    // the lambda would leave the lambda alone and let the test go on.
    window_->onPump = [&](int) {
      seen.push_back({window_->ResultModel()->rowCount(), window_->Panel2->isVisible(),
                      window_->ButtonStart->text()});
      if (!statusTexts.contains(window_->StatusBar1->text())) {
        statusTexts << window_->StatusBar1->text();
      }
    };
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);

    // Without this check the loop below would pass on a run that never pumped.
    QVERIFY(!seen.empty());
    for (const TPumpView& view : seen) {
      QCOMPARE(view.rows, 0);  // rows appear only at the end
      QVERIFY(view.panelVisible);
      QCOMPARE(view.caption, QStringLiteral("停止查询"));
    }
    const QString root = QString::fromStdString(tree.Path().string());
    QVERIFY(statusTexts.contains(QStringLiteral("正在查询:") + root + "/2024-03-01/Log-a.txt"));
    QVERIFY(ui_->prompts.empty());
    QVERIFY(!QueryRunActive());

    // Two lines from Log-a, one from Log-b and one from Log-c.
    QCOMPARE(window_->ResultModel()->rowCount(), 4);
    QCOMPARE(window_->ListViewData(0), QStringList({"0", "取回物品", "比奇省", "330", "266", "张三",
                                                    "屠龙刀", "101", "-", "2024-03-01 10:00:00"}));
    QCOMPARE(window_->ListViewData(1).at(1), QStringLiteral("交易物品"));
    // The row of action 112 shows a prefix, a space and the line's count 5, where row 0 shows its
    // count 101 alone.
    QCOMPARE(window_->ListViewData(2).at(7), QStringLiteral("0 5"));
    QCOMPARE(window_->ListViewData(3).at(5), QStringLiteral("王五"));
    // One past the last row gives an empty list.
    QVERIFY(window_->ListViewData(4).isEmpty());
    QVERIFY2(kFinished.match(window_->StatusBar1->text()).hasMatch(),
             qPrintable(window_->StatusBar1->text()));
    QCOMPARE(window_->ButtonStart->text(), QStringLiteral("开始查询"));
    QVERIFY(window_->Panel2->isHidden());
    // The first bar counts days of the range, including the one without a folder: 1 to 3 March
    // makes 3.
    QCOMPARE(window_->ProgressBar1->Max(), 3);
    QCOMPARE(window_->ProgressBar1->Position(), 3);
    // The second bar ends at 1 of 1, matching the single log file of the last day and not the two
    // of the first.
    QCOMPARE(window_->ProgressBar2->Max(), 1);
    QCOMPARE(window_->ProgressBar2->Position(), 1);

    // Again with a character condition and one action only.
    window_->ComboBoxCondition->setCurrentIndex(1);
    // The blanks around the name must not matter: the query still finds 张三.
    window_->EditSearch->setText(QStringLiteral("  张三 "));
    window_->CheckListBox->item(0)->setCheckState(Qt::Unchecked);
    // Index 36 stands for action 112. 张三 has two rows, with actions 0 and 112, so the tick leaves
    // just the second.
    for (int i = 1; i < window_->CheckListBox->count(); ++i) {
      window_->CheckListBox->item(i)->setCheckState(i == 36 ? Qt::Checked : Qt::Unchecked);
    }
    window_->onPump = nullptr;
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    QCOMPARE(window_->ResultModel()->rowCount(), 1);
    QCOMPARE(window_->ListViewData(0).at(1), QStringLiteral("能量改变"));
  }

  // Each row breaks one input, so the expected message can come from that input alone. The kinds
  // are indexes into the two condition boxes, and focus is the object name of the widget that must
  // receive the focus.
  void InvalidInputsArePromptedAndFocused_data() {
    QTest::addColumn<bool>("validBase");
    QTest::addColumn<int>("kind1");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<int>("kind2");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<bool>("anyAction");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("base dir") << false << 0 << "" << 0 << "" << true << "日记目录设置错误！！！"
                              << "EditBaseDir";
    QTest::newRow("item name missing")
        << true << 2 << "" << 0 << "" << true << "请输入查询的物品名称 ！！！"
        << "EditSearch";
    // Blanks count as no text. The first condition has kind 0, so its "x" raises no complaint and
    // the prompt comes from the second.
    QTest::newRow("map name blank")
        << true << 0 << "x" << 5 << "   " << true << "请输入查询的地图名称 ！！！"
        << "EditSearch2";
    QTest::newRow("no action") << true << 0 << "" << 0 << "" << false << "请选择查询动作 ！！！"
                               << "CheckListBox";
  }
  void InvalidInputsArePromptedAndFocused() {
    QFETCH(bool, validBase);
    QFETCH(int, kind1);
    QFETCH(QString, text1);
    QFETCH(int, kind2);
    QFETCH(QString, text2);
    QFETCH(bool, anyAction);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TempDir tree;
    // Starts from inputs that are good for a run; the lines below then spoil what the data row
    // asks for.
    SetInputs(tree, QDate(2024, 3, 1), QDate(2024, 3, 1));
    if (!validBase) window_->EditBaseDir->setText(QStringLiteral("/no/such/log/folder"));
    window_->ComboBoxCondition->setCurrentIndex(kind1);
    window_->EditSearch->setText(text1);
    window_->ComboBoxCondition2->setCurrentIndex(kind2);
    window_->EditSearch2->setText(text2);
    if (!anyAction) {
      for (int i = 0; i < window_->CheckListBox->count(); ++i) {
        window_->CheckListBox->item(i)->setCheckState(Qt::Unchecked);
      }
    }
    // A marker: a run would replace it with the file being read, so finding it unchanged shows
    // that none started.
    window_->SetStatusText(u"before");
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    QCOMPARE(ui_->prompts.size(), std::size_t{1});
    QCOMPARE(ui_->prompts[0].caption, QStringLiteral("提示信息"));
    QCOMPARE(ui_->prompts[0].text, message);
    // Retries while handling events, since the focus may arrive after the click has returned.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(window_->StatusBar1->text(), QStringLiteral("before"));  // no run
    QCOMPARE(window_->ButtonStart->text(), QStringLiteral("开始查询"));
  }

  void StopClickDuringARun_data() {
    QTest::addColumn<bool>("inLinePump");
    QTest::newRow("before the third day's file") << false;
    QTest::newRow("at the first line of the third day's file") << true;
  }
  // A stop click arrives from a timer inside the run's pump, followed by a
  // second click while the stopped run unwinds.
  void StopClickDuringARun() {
    QFETCH(bool, inLinePump);
    TempDir tree;
    WriteDays(tree, 5, 3);
    SetInputs(tree, QDate(2024, 3, 1), QDate(2024, 3, 5));
    bool clicked = false;
    window_->onPump = [&](int) {
      // The first pump of the third day comes before its file is read; once
      // the status names that file, the pump is the one of its first line.
      const bool thirdDay = window_->ProgressBar1->Position() == 3;
      const QString status = window_->StatusBar1->text();
      const bool readingIt = status.startsWith(QStringLiteral("正在查询:")) &&
                             status.contains(QStringLiteral("2024-03-03"));
      // Picks one pump of the third day. With inLinePump false it is the one where the status does
      // not yet name that day's file; with true, the one where it does. The clicked flag keeps
      // later pumps from clicking again.
      if (!clicked && thirdDay && readingIt == inLinePump) {
        clicked = true;
        // onPump runs before TFrmMain::Pump, so the timer fires when that pump handles events, and
        // the click reaches the button as a user's would.
        QTimer::singleShot(0, this, [this] {
          QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
          // The first click ends the querying state at once, but the caption stays until the run
          // has unwound.
          QVERIFY(!g_boQuerying);
          QCOMPARE(window_->ButtonStart->text(), QStringLiteral("停止查询"));
          QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);  // ignored while stopping
        });
      }
    };
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    QVERIFY(clicked);
    QVERIFY(!QueryRunActive());
    QVERIFY(g_boStopQuery);
    // Two full days of three lines. The third day adds nothing, even when its file was already
    // being read.
    QCOMPARE(window_->ResultModel()->rowCount(), 6);  // days 1 and 2 only
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(window_->ListViewData(row).at(1), QStringLiteral("捡取物品"));
      // Integer division maps rows 0 to 2 to day 0 and rows 3 to 5 to day 1.
      QCOMPARE(window_->ListViewData(row).at(5), QStringLiteral("人物%1").arg(row / 3));
    }
    QVERIFY2(kFinished.match(window_->StatusBar1->text()).hasMatch(),
             qPrintable(window_->StatusBar1->text()));
    QCOMPARE(window_->ButtonStart->text(), QStringLiteral("开始查询"));
    QVERIFY(window_->Panel2->isHidden());

    // The next click starts a fresh, complete run.
    window_->onPump = nullptr;
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    // Five days of three lines: neither the six old rows nor the stop flag carry over.
    QCOMPARE(window_->ResultModel()->rowCount(), 15);
    QVERIFY(!g_boStopQuery);
  }

  void CloseDuringARunIsDeferred() {
    TempDir tree;
    WriteDays(tree, 3, 2);
    SetInputs(tree, QDate(2024, 3, 1), QDate(2024, 3, 3));
    bool closeAsked = false;
    bool closeRefused = false;
    QList<bool> visibleAfterClose;
    window_->onPump = [&](int pump) {
      // Comes before closeAsked is set, so the first pump is not recorded and the list starts with
      // the pump after the close request.
      if (closeAsked) visibleAfterClose << window_->isVisible();
      if (pump == 1) {
        closeAsked = true;
        // close() returns false when the window refuses the close event.
        QTimer::singleShot(0, this, [&] { closeRefused = !window_->close(); });
      }
    };
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    QVERIFY(closeRefused);
    QVERIFY(visibleAfterClose.size() > 2);
    QVERIFY(!visibleAfterClose.contains(false));
    // The run went on to the end, then the window closed.
    QVERIFY(!QueryRunActive());
    QCOMPARE(window_->ResultModel()->rowCount(), 6);
    QVERIFY2(kFinished.match(window_->StatusBar1->text()).hasMatch(),
             qPrintable(window_->StatusBar1->text()));
    // No second close() was made: the refused request is carried out once the run is over.
    QVERIFY(!window_->isVisible());
  }

  void CloseAfterAStoppedRunStillCloses() {
    TempDir tree;
    WriteDays(tree, 4, 2);
    SetInputs(tree, QDate(2024, 3, 1), QDate(2024, 3, 4));
    window_->onPump = [&](int pump) {
      if (pump == 1) {
        QTimer::singleShot(0, this, [&] {
          // Close and stop arrive in the same event. The stop must not make the window forget that
          // it was asked to close.
          window_->close();
          QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
        });
      }
    };
    QTest::mouseClick(window_->ButtonStart, Qt::LeftButton);
    QVERIFY(!QueryRunActive());
    QVERIFY(g_boStopQuery);
    QVERIFY(!window_->isVisible());
  }

 private:
  // Leaves the conditions and the action boxes alone, so a test that sets nothing else queries
  // with the window's defaults.
  void SetInputs(const TempDir& tree, QDate begin, QDate end) {
    window_->EditBaseDir->setText(QString::fromStdString(tree.Path().string()));
    window_->DateTimeEditBegin->setDate(begin);
    window_->DateTimeEditEnd->setDate(end);
  }

  // Declared before window_, so that implicit destruction also takes the window first.
  std::unique_ptr<TFakeUi> ui_;
  std::unique_ptr<THookedFrmMain> window_;
};

LQ_UI_TEST_MAIN(TestQueryWindow)
#include "query_window_test.moc"
