// The window's title as X11 tools read it, under a locale whose character set
// is not UTF-8. Runs on an X display (xvfb-run); skipped without one.

#include <QGuiApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "ui_test_support.h"

// Xlib last: its macros (Bool, Status, None) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// WM_NAME of `window`, decoded from whatever text encoding it was stored in.
QString LegacyTitle(Display* display, WId window) {
  XTextProperty property{};
  if (!XGetWMName(display, static_cast<Window>(window), &property)) return {};
  char** list = nullptr;
  int count = 0;
  QString title;
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) == Success && count == 1) {
    title = QString::fromUtf8(list[0]);
  }
  if (list) XFreeStringList(list);
  XFree(property.value);
  return title;
}

}  // namespace

class TestWindowTitleX11 : public QObject {
  Q_OBJECT

 private slots:
  void LegacyTitleReadsAsTheCaption() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      QSKIP("needs an X display: run under xvfb-run");
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11 && x11->display());
    TFakeUi ui;
    TFrmMain window(ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Display* display = x11->display();
    QTRY_COMPARE(LegacyTitle(display, window.winId()), window.windowTitle());
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("(64位)")));

    window.setWindowTitle(QStringLiteral("物品放入个人商店出售"));
    QTRY_COMPARE(LegacyTitle(display, window.winId()), window.windowTitle());

    // The character category is UTF-8 whatever the user's locale; the rest stays.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    QVERIFY2(std::strstr(ctype, "UTF-8") || std::strstr(ctype, "utf8"), ctype);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (const char* all = std::getenv("LC_ALL"); all && std::strcmp(all, "C") == 0) {
      QCOMPARE(numeric, "C");
    }
  }
};

LQ_UI_TEST_MAIN(TestWindowTitleX11)
#include "window_title_x11_test.moc"
