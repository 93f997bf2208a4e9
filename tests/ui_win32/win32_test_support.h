#pragma once
// Shared pieces of the Win32 window tests: dialogs answered without a screen,
// reads of the real controls, result records and log trees as fixtures.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "query/log_data_list.h"
#include "query/query_run.h"
#include "support/temp_dir.h"
#include "support/window_fixtures.h"
#include "ui_win32/error_box.h"
#include "ui_win32/frm_main.h"
#include "ui_win32/message_pump.h"
#include "ui_win32/ui_dialogs.h"
#include "ui_win32/window_text.h"

// Records what the window asked and answers with what the test queued.
class TFakeDialogs : public IUiDialogs {
 public:
  struct TPrompt {
    std::u16string caption;
    std::u16string text;
  };

  void ShowQuestionBox(HWND, std::u16string_view caption, std::u16string_view text) override {
    prompts.push_back({std::u16string(caption), std::u16string(text)});
  }
  std::optional<std::u16string> ChooseFolder(HWND, std::u16string_view title,
                                             std::u16string_view startFolder) override {
    ++folderDialogs;
    folderTitle = title;
    folderStart = startFolder;
    return folderAnswer;
  }
  std::optional<std::u16string> ChooseSaveFile(HWND, std::u16string_view filter,
                                               std::u16string_view initialName) override {
    ++saveDialogs;
    saveFilter = filter;
    saveInitialName = initialName;
    if (onSaveDialog) onSaveDialog();
    return saveAnswer;
  }

  std::vector<TPrompt> prompts;
  int folderDialogs = 0;
  std::u16string folderTitle;
  std::u16string folderStart;
  std::optional<std::u16string> folderAnswer;
  int saveDialogs = 0;
  std::u16string saveFilter;
  std::u16string saveInitialName;
  std::optional<std::u16string> saveAnswer;
  std::function<void()> onSaveDialog;
};

// The main window, shown, with a hook that runs before every pump of the
// run, the copy and the export. Destroying it does not end a message loop.
class THookedFrmMain : public TFrmMain {
 public:
  explicit THookedFrmMain(IUiDialogs& dialogs) : TFrmMain(dialogs, false) { ShowCentred(); }
  void Pump() override {
    ++pumps;
    if (onPump) onPump(pumps);
    TFrmMain::Pump();
  }
  int pumps = 0;
  std::function<void(int pump)> onPump;
};

// Lets the window handle everything already posted to it.
inline void ProcessPending() { PumpMessages(nullptr); }

// Text of a cell of a list view, as the control gives it.
inline std::u16string ListText(HWND list, int row, int column) {
  wchar_t buffer[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(std::size(buffer));
  const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(&item));
  return std::u16string(reinterpret_cast<const char16_t*>(buffer),
                        static_cast<std::size_t>(length));
}

inline std::vector<std::u16string> ListRow(HWND list, int row) {
  std::vector<std::u16string> texts;
  for (int column = 0; column < 10; ++column) texts.push_back(ListText(list, row, column));
  return texts;
}

inline int ListCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// The clipboard's Unicode text, or none when it holds none.
inline std::optional<std::u16string> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::u16string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
      text = std::u16string(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

inline void SetClipboardTextForTest(std::u16string_view text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* units = static_cast<char16_t*>(GlobalLock(block));
  text.copy(units, text.size());
  units[text.size()] = u'\0';
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

inline std::u16string StatusPaneText(HWND statusBar) {
  wchar_t buffer[1024] = {};
  SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer));
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// A control's rectangle in the coordinates of its parent.
inline RECT PlaceInParent(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

inline std::u16string PathText(const std::filesystem::path& path) {
  const std::wstring wide = path.wstring();
  return std::u16string(wide.begin(), wide.end());
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Messages the user's clicks and keys send to a control.
inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
inline void Command(TFrmMain& window, int id) {
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Prints UTF-16 texts readably in failure messages.
inline std::string Utf8(std::u16string_view text) { return platform::ToUtf8(text); }

// The window test's fixture: a fresh window and no error box.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = std::make_unique<THookedFrmMain>(dialogs_); }
  void TearDown() override {
    window_.reset();
    ClearLogDataList();
    g_SelectedItem.reset();
    SetErrorBox({});
  }
  THookedFrmMain& W() { return *window_; }

  TFakeDialogs dialogs_;
  std::unique_ptr<THookedFrmMain> window_;
};
