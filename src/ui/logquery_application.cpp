/*
 * Loads Qt's Chinese texts at start and turns exceptions that escape an event handler into an
 * error box. Every event passes through notify, whose catch block calls ShowCurrentErrorBox; that
 * rethrows the exception to read its text and hands it to ShowError, which prefers a replacement
 * box if one is set.
 */
#include "ui/logquery_application.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <exception>
#include <utility>

#include "ui/utf8_locale.h"

TLogQueryApplication::TLogQueryApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Before any window exists: its title properties are set when it is created.
  UseUtf8CharacterLocale();
  // A failed load skips the installation and leaves the flag false; the program then runs with
  // Qt's built-in texts.
  qtTranslationLoaded_ =
      qtTranslation_.load(QtTranslationFile()) && installTranslator(&qtTranslation_);
}

QString TLogQueryApplication::QtTranslationFile() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool TLogQueryApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentErrorBox();
  }
  // Reached only after an exception: the event counts as not handled.
  return false;
}

void TLogQueryApplication::SetErrorBox(ErrorBox errorBox) { errorBox_ = std::move(errorBox); }

void TLogQueryApplication::ShowError(const QString& text) {
  if (errorBox_) {
    errorBox_(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok, activeWindow());
  box.exec();
}

void ShowCurrentErrorBox() {
  QString text;
  try {
    // Rethrows the exception being handled; with none active, this would end the program.
    throw;
  } catch (const std::exception& error) {
    text = QString::fromUtf8(error.what());
  } catch (...) {
    text = QStringLiteral("未知错误");
  }
  if (auto* app = dynamic_cast<TLogQueryApplication*>(QCoreApplication::instance())) {
    app->ShowError(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                  QMessageBox::Ok);
  box.exec();
}
