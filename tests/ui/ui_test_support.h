#pragma once
// Shared pieces of the window tests: dialogs and clipboard answered without a
// screen, result records and log trees written as fixtures.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "support/temp_dir.h"
#include "support/window_fixtures.h"
#include "ui/frm_main.h"
#include "ui/logquery_application.h"
#include "ui/ui_services.h"

// Records what the window asked and answers with what the test queued.
class TFakeUi : public IUiServices {
 public:
  struct TPrompt {
    QString caption;
    QString text;
  };

  void ShowQuestionBox(QWidget*, const QString& caption, const QString& text) override {
    prompts.push_back({caption, text});
  }
  std::optional<QString> ChooseFolder(QWidget*, const QString& title,
                                      const QString& startFolder) override {
    ++folderDialogs;
    folderTitle = title;
    folderStart = startFolder;
    return folderAnswer;
  }
  std::optional<QString> ChooseSaveFile(QWidget*, const QString& filter,
                                        const QString& initialName) override {
    ++saveDialogs;
    saveFilter = filter;
    saveInitialName = initialName;
    if (onSaveDialog) onSaveDialog();
    return saveAnswer;
  }
  void SetClipboardText(const QString& text) override {
    ++clipboardWrites;
    clipboard = text;
  }

  std::vector<TPrompt> prompts;
  int folderDialogs = 0;
  QString folderTitle;
  QString folderStart;
  std::optional<QString> folderAnswer;
  int saveDialogs = 0;
  QString saveFilter;
  QString saveInitialName;
  std::optional<QString> saveAnswer;
  std::function<void()> onSaveDialog;
  int clipboardWrites = 0;
  QString clipboard;
};

// The main window with a hook that runs before every pump of the run, the
// copy and the export.
class THookedFrmMain : public TFrmMain {
 public:
  using TFrmMain::TFrmMain;
  void Pump() override {
    ++pumps;
    if (onPump) onPump(pumps);
    TFrmMain::Pump();
  }
  int pumps = 0;
  std::function<void(int pump)> onPump;
};

inline QString ToQ(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline TLogQueryApplication* App() { return static_cast<TLogQueryApplication*>(qApp); }

// The test's main: the program's own application object, so uncaught errors
// reach its error box as they do in the program.
#define LQ_UI_TEST_MAIN(TestObject)         \
  int main(int argc, char** argv) {         \
    TLogQueryApplication app(argc, argv);   \
    TestObject test;                        \
    return QTest::qExec(&test, argc, argv); \
  }
