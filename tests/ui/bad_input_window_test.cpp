// Faults during a query in the window: a read error after a file was opened
// is no silent skip. The run still ends with its finish actions, the error
// box names the file and the reason, the rows read before it are shown, and
// the window goes on working.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <cerrno>
#include <memory>

#include "platform/file_chunks.h"
#include "platform/system_error_text.h"
#include "query/query_run.h"
#include "ui/button_edit.h"
#include "ui/date_picker.h"
#include "ui/result_model.h"
#include "ui_test_support.h"

class TestBadInputWindow : public QObject {
  Q_OBJECT

 private slots:
  void ReadErrorReachesTheErrorBoxAfterTheFinishActions() {
    TempDir tree;
    WriteLogFile(tree, "2024-03-01/Log-0.txt", {LogLine(u"4", u"张三", u"木剑", u"1")});
    const std::string failing =
        WriteLogFile(tree, "2024-03-01/Log-1.txt", {LogLine(u"4", u"李四", u"木剑", u"2")});
    TFakeUi ui;
    THookedFrmMain window(ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList errors;
    App()->SetErrorBox([&errors](const QString& text) { errors << text; });
    window.EditBaseDir->setText(QString::fromStdString(tree.Path().string()));
    window.DateTimeEditBegin->setDate(QDate(2024, 3, 1));
    window.DateTimeEditEnd->setDate(QDate(2024, 3, 1));
    // Log-0 is read whole by its first line pump; Log-1 then fails at its first read.
    window.onPump = [&](int) {
      if (window.StatusBar1->text().endsWith(QStringLiteral("Log-0.txt"))) {
        platform::SetReadFailureForTesting(0, EIO);
      }
    };
    QTest::mouseClick(window.ButtonStart, Qt::LeftButton);
    platform::SetReadFailureForTesting(0, 0);
    window.onPump = nullptr;

    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0], QStringLiteral("无法读取文件“") + QString::fromStdString(failing) +
                            QStringLiteral("”：") +
                            QString::fromStdString(platform::SystemErrorText(EIO)));
    QVERIFY(!QueryRunActive());
    QVERIFY2(QRegularExpression(QStringLiteral("^查询已完成 用时:\\d+毫秒$"))
                 .match(window.StatusBar1->text())
                 .hasMatch(),
             qPrintable(window.StatusBar1->text()));
    QCOMPARE(window.ButtonStart->text(), QStringLiteral("开始查询"));
    QVERIFY(window.Panel2->isHidden());
    QCOMPARE(window.ResultModel()->rowCount(), 1);
    QCOMPARE(window.ListViewData(0).at(5), QStringLiteral("张三"));

    // The next query reads both files.
    QTest::mouseClick(window.ButtonStart, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(window.ResultModel()->rowCount(), 2);
    App()->SetErrorBox({});
    ClearLogDataList();
  }
};

LQ_UI_TEST_MAIN(TestBadInputWindow)
#include "bad_input_window_test.moc"
