// Runs one query in the real window and saves a picture of it:
//   window_screenshot BASE_DIR BEGIN_DATE END_DATE OUT.png
// Used to take the README screenshot; not a test.

#include <QDate>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPixmap>
#include <cstdio>

#include "ui/button_edit.h"
#include "ui/date_picker.h"
#include "ui/frm_main.h"
#include "ui/logquery_application.h"
#include "ui/result_model.h"
#include "ui/result_view.h"

namespace {

void Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  TLogQueryApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: window_screenshot BASE_DIR BEGIN_DATE END_DATE OUT.png\n");
    return 2;
  }
  TLogQueryApplication::setFont(TFrmMain::WindowFont());
  TFrmMain window;
  window.ShowCentred();
  Wait(300);
  window.EditBaseDir->setText(QString::fromLocal8Bit(argv[1]));
  window.DateTimeEditBegin->setDate(QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate));
  window.DateTimeEditEnd->setDate(QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate));
  window.ButtonStartClick();
  QItemSelectionModel* selection = window.ListView->selectionModel();
  for (int row : {3, 4, 5}) {
    selection->select(window.ResultModel()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  window.ListView->setFocus();
  Wait(300);
  if (!window.grab().save(QString::fromLocal8Bit(argv[4]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
