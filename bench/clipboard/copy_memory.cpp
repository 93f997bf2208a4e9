// Peak memory of "复制" over every result row: runs a query in the window,
// selects all rows, copies them, and prints the peak resident size before and
// after the copy (the growth is what the copy cost at its peak).
//
//   lq-copy-memory --base DIR --begin YYYY-MM-DD [--end YYYY-MM-DD]
//
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "query/log_data_list.h"
#include "ui/button_edit.h"
#include "ui/date_picker.h"
#include "ui/frm_main.h"

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  QString base;
  QDate begin;
  QDate end;
  for (int i = 1; i + 1 < argc; i += 2) {
    const QString value = QString::fromLocal8Bit(argv[i + 1]);
    if (std::strcmp(argv[i], "--base") == 0) base = value;
    if (std::strcmp(argv[i], "--begin") == 0) begin = QDate::fromString(value, Qt::ISODate);
    if (std::strcmp(argv[i], "--end") == 0) end = QDate::fromString(value, Qt::ISODate);
  }
  if (base.isEmpty() || !begin.isValid()) {
    std::fputs("usage: lq-copy-memory --base DIR --begin YYYY-MM-DD [--end YYYY-MM-DD]\n", stderr);
    return 2;
  }
  if (!end.isValid()) end = begin;

  QApplication app(argc, argv);
  TFrmMain window;
  window.EditBaseDir->setText(base);
  window.DateTimeEditBegin->setDate(begin);
  window.DateTimeEditEnd->setDate(end);
  window.ButtonStart->click();  // the whole query runs inside the click

  const long peakBefore = StatusKb("VmHWM");
  const long residentBefore = StatusKb("VmRSS");
  window.PopupMenu_SELECTALL->trigger();
  window.PopupMenu_COPY->trigger();
  const long peakAfter = StatusKb("VmHWM");
  const long residentAfter = StatusKb("VmRSS");
  const double textMb =
      static_cast<double>(QGuiApplication::clipboard()->text().size()) * 2.0 / (1024.0 * 1024.0);

  std::printf("rows               %zu\n", g_LogDataList.Count());
  std::printf("clipboard text     %.1f MB (UTF-16)\n", textMb);
  std::printf("peak before copy   %.1f MB\n", Mb(peakBefore));
  std::printf("peak after copy    %.1f MB\n", Mb(peakAfter));
  std::printf("peak growth        %.1f MB (%.2f x the text)\n", Mb(peakAfter - peakBefore),
              Mb(peakAfter - peakBefore) / textMb);
  std::printf("resident growth    %.1f MB\n", Mb(residentAfter - residentBefore));
  return 0;
}
