/*
 * Answers the window's requests for dialogs and the clipboard with Qt's own widgets, turning a
 * cancelled dialog into an empty optional.
 */
#include "ui/ui_services.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

class TQtUiServices final : public IUiServices {
 public:
  void ShowQuestionBox(QWidget* owner, const QString& caption, const QString& text) override {
    // Built by hand because the static QMessageBox::question offers Yes and No by default, not a
    // single OK.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok, owner);
    box.exec();
  }

  std::optional<QString> ChooseFolder(QWidget* owner, const QString& title,
                                      const QString& startFolder) override {
    const QString chosen =
        QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
    // Qt reports a cancelled dialog as an empty string; callers get nullopt instead.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }

  std::optional<QString> ChooseSaveFile(QWidget* owner, const QString& filter,
                                        const QString& initialName) override {
    // With DontConfirmOverwrite the returned path may name an existing file the user was not asked
    // about.
    const QString chosen = QFileDialog::getSaveFileName(owner, QString(), initialName, filter,
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }

  void SetClipboardText(const QString& text) override {
    QGuiApplication::clipboard()->setText(text);
  }
};

}  // namespace

IUiServices& QtUiServices() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static TQtUiServices services;
  return services;
}
