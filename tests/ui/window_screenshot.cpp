// Saves pictures of the real window:
//   window_screenshot BASE_DIR BEGIN_DATE END_DATE OUT.png   one query's result
//   window_screenshot --action-tooltip OUT.png               a cut action's tooltip
//   window_screenshot --save-dialog OUT.png                  the open export dialog
// Used for the README screenshot and for looking at the window; not a test.
// The last two grab the whole screen, so they need a real display (Xvfb).

#include <QDate>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ui/button_edit.h"
#include "ui/check_list_box.h"
#include "ui/date_picker.h"
#include "ui/frm_main.h"
#include "ui/logquery_application.h"
#include "ui/result_model.h"
#include "ui/result_view.h"

namespace {

// Keeps handling events until the time is up, so shows, paints and timers get done meanwhile. A
// plain sleep would leave the window undrawn.
void Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Qt takes the picture format from the path's suffix. The path comes from the command line, hence
// the local 8-bit decoding.
bool Save(const QPixmap& picture, const char* path) {
  if (picture.save(QString::fromLocal8Bit(path))) return true;
  std::fprintf(stderr, "cannot write %s\n", path);
  return false;
}

// Window id 0 stands for the whole screen, so tooltips and dialogs, which are top-level windows of
// their own, get into the picture.
QPixmap GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0); }

int QueryResult(TFrmMain& window, char** argv) {
  window.EditBaseDir->setText(QString::fromLocal8Bit(argv[1]));
  window.DateTimeEditBegin->setDate(QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate));
  window.DateTimeEditEnd->setDate(QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate));
  // The rows are selected straight after this call, so the code counts on the result being in the
  // model when it returns.
  window.ButtonStartClick();
  QItemSelectionModel* selection = window.ListView->selectionModel();
  // Select adds to the selection instead of replacing it, so the three passes leave all three rows
  // selected.
  for (int row : {3, 4, 5}) {
    selection->select(window.ResultModel()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  window.ListView->setFocus();
  Wait(300);
  return Save(window.grab(), argv[4]) ? 0 : 1;
}

int ActionTooltip(TFrmMain& window, const char* out) {
  TCheckListBox* list = window.CheckListBox;
  constexpr int kRow = 30;
  // Scroll first: the item's rectangle is read in viewport coordinates and depends on the scroll
  // position.
  list->scrollToItem(list->item(kRow));
  Wait(100);
  const QPoint pos = list->visualItemRect(list->item(kRow)).center();
  // The help event is made by hand, so the mouse need not move or rest over the item.
  QHelpEvent event(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
  QCoreApplication::sendEvent(list->viewport(), &event);
  Wait(500);
  return Save(GrabScreen(), out) ? 0 : 1;
}

int SaveDialog(TFrmMain& window, const char* out) {
  bool saved = false;
  // The timer is set before the dialog opens, because the call below blocks. It fires inside the
  // dialog's own event loop, takes the picture and closes the dialog, which lets the call return.
  QTimer::singleShot(800, [&] {
    saved = Save(GrabScreen(), out);
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  QtUiServices().ChooseSaveFile(&window, window.SaveDialog.Filter, window.SaveDialog.FileName);
  // The exit code reports the picture, not the dialog's answer.
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TLogQueryApplication app(argc, argv);
  const bool pictureOfPart = argc == 3 && (std::strcmp(argv[1], "--action-tooltip") == 0 ||
                                           std::strcmp(argv[1], "--save-dialog") == 0);
  if (argc != 5 && !pictureOfPart) {
    std::fprintf(stderr,
                 "usage: window_screenshot BASE_DIR BEGIN_DATE END_DATE OUT.png\n"
                 "       window_screenshot --action-tooltip|--save-dialog OUT.png\n");
    return 2;
  }
  // The font is set before the window is built, so its widgets start out with it.
  TLogQueryApplication::setFont(TFrmMain::WindowFont());
  TFrmMain window;
  window.ShowCentred();
  Wait(300);
  if (!pictureOfPart) return QueryResult(window, argv);
  if (std::strcmp(argv[1], "--action-tooltip") == 0) return ActionTooltip(window, argv[2]);
  return SaveDialog(window, argv[2]);
}
