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
