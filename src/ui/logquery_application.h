#pragma once
// The application object: an error that no handler catches is shown in the
// standard error box, and the message loop goes on. Qt's own texts (dialog
// buttons, the file dialog) are in Chinese, as the rest of the interface,
// whatever the system's locale.

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <functional>

class TLogQueryApplication : public QApplication {
 public:
  using ErrorBox = std::function<void(const QString& text)>;

  TLogQueryApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Replaces the standard error box (tests); an empty function restores it.
  void SetErrorBox(ErrorBox errorBox);
  void ShowError(const QString& text);

  // Qt's Chinese translation, as Debian's qt6-translations-l10n installs it.
  static QString QtTranslationFile();
  // Whether that translation was found and installed.
  bool QtTranslationLoaded() const { return qtTranslationLoaded_; }

 private:
  ErrorBox errorBox_;
  QTranslator qtTranslation_;
  bool qtTranslationLoaded_ = false;
};

// Shows the exception being handled in the application's error box (a plain
// message box when the application is not a TLogQueryApplication). Call it
// from a catch block only.
void ShowCurrentErrorBox();
