#pragma once
// The operations through which the query run reads the window's inputs and
// reports progress. The Qt window, the headless runner and the tests supply them.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "logdata/conditions.h"

// A calendar day.
using TDate = std::chrono::sys_days;

enum class TFocusTarget { EditBaseDir, EditSearch, EditSearch2, CheckListBox };
enum class TProgressBar { Days, Files };  // ProgressBar1, ProgressBar2

class IWindowOps {
 public:
  virtual ~IWindowOps() = default;

  virtual std::u16string BaseDirText() = 0;
  // `which` is 1 or 2. The kind is the combo box item index, -1 when none.
  virtual TCondKind ConditionKind(int which) = 0;
  virtual std::u16string ConditionText(int which) = 0;
  // Check mark of action list item `index`, 0 to 38.
  virtual bool ActionChecked(int index) = 0;
  virtual TDate BeginDate() = 0;
  virtual TDate EndDate() = 0;

  // Modal message box: caption "提示信息", question icon, OK only.
  virtual void ShowPrompt(std::u16string_view text) = 0;
  virtual void SetFocus(TFocusTarget target) = 0;
  virtual void SetStartCaption(std::u16string_view caption) = 0;
  virtual void SetStatusText(std::u16string_view text) = 0;
  // Sets the result list's row count, then repaints it at once.
  virtual void SetResultCount(std::size_t rows) = 0;
  virtual void ShowProgressPanel(bool visible) = 0;
  virtual void SetProgressPosition(TProgressBar bar, int position) = 0;
  virtual void SetProgressMax(TProgressBar bar, int maximum) = 0;
  // Processes all pending window messages and returns.
  virtual void Pump() = 0;
};
