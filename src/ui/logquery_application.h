#pragma once
// The application object: an error that no handler catches is shown in the
// standard error box, and the message loop goes on.

#include <QApplication>
#include <QString>
#include <functional>

class TLogQueryApplication : public QApplication {
 public:
  using ErrorBox = std::function<void(const QString& text)>;

  TLogQueryApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Replaces the standard error box (tests); an empty function restores it.
  void SetErrorBox(ErrorBox errorBox);
  void ShowError(const QString& text);

 private:
  ErrorBox errorBox_;
};

// Shows the exception being handled in the application's error box (a plain
// message box when the application is not a TLogQueryApplication). Call it
// from a catch block only.
void ShowCurrentErrorBox();
