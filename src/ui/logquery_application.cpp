#include "ui/logquery_application.h"

#include <QMessageBox>
#include <exception>
#include <utility>

TLogQueryApplication::TLogQueryApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TLogQueryApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(QStringLiteral("未知错误"));
  }
  return false;
}

void TLogQueryApplication::SetErrorBox(ErrorBox errorBox) { errorBox_ = std::move(errorBox); }

void TLogQueryApplication::ShowError(const QString& text) {
  if (errorBox_) {
    errorBox_(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok,
                  activeWindow());
  box.exec();
}
