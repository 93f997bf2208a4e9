// The program entry: the application object, the main window, the message loop.

#include "ui/frm_main.h"
#include "ui/logquery_application.h"

int main(int argc, char** argv) {
  TLogQueryApplication app(argc, argv);
  // Menus and dialogs are windows of their own: give them the window's font too.
  TLogQueryApplication::setFont(TFrmMain::WindowFont());

  TFrmMain window;
  window.ShowCentred();
  return TLogQueryApplication::exec();
}
