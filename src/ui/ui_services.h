#pragma once
// The desktop services the window uses: modal dialogs and the clipboard. The
// window reaches them only through this interface, so tests can answer them.

#include <QString>
#include <optional>

class QWidget;

class IUiServices {
 public:
  virtual ~IUiServices() = default;

  // Modal message box with a question-mark icon and a single OK button.
  virtual void ShowQuestionBox(QWidget* owner, const QString& caption, const QString& text) = 0;
  // Modal folder picker that can return only existing directories; starts at
  // `startFolder` unless it is empty. Nothing on cancel.
  virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& title,
                                              const QString& startFolder) = 0;
  // Modal save-file dialog with one name filter, no default suffix and no
  // question before an existing file is replaced. Nothing on cancel.
  virtual std::optional<QString> ChooseSaveFile(QWidget* owner, const QString& filter,
                                                const QString& initialName) = 0;
  // Replaces the whole clipboard contents with one Unicode text.
  virtual void SetClipboardText(const QString& text) = 0;
};

// The implementation over QMessageBox, QFileDialog and QClipboard.
IUiServices& QtUiServices();
