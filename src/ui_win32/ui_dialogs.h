#pragma once
// The modal dialogs the window opens. The window reaches them only through
// this interface, so tests can answer them.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

class IUiDialogs {
 public:
  virtual ~IUiDialogs() = default;

  // Message box with a question-mark icon and a single OK button.
  virtual void ShowQuestionBox(HWND owner, std::u16string_view caption,
                               std::u16string_view text) = 0;
  // Folder picker that returns only file-system folders; starts at
  // `startFolder` unless it is empty. Nothing on cancel.
  virtual std::optional<std::u16string> ChooseFolder(HWND owner, std::u16string_view title,
                                                     std::u16string_view startFolder) = 0;
  // Save-file dialog with one name filter, no default extension and no
  // question before an existing file is replaced. Nothing on cancel.
  virtual std::optional<std::u16string> ChooseSaveFile(HWND owner, std::u16string_view filter,
                                                       std::u16string_view initialName) = 0;
};

// The implementation over MessageBoxW, IFileOpenDialog and GetSaveFileNameW.
IUiDialogs& SystemDialogs();
