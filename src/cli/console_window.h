#pragma once
// The window operations of the headless runner: inputs from the command line,
// prompts and progress on standard error.

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "cli/row_output.h"
#include "query/window_ops.h"

class TConsoleWindow : public IWindowOps {
 public:
  // With `showProgress`, pumps redraw a one-line progress display on stderr.
  TConsoleWindow(const TCliOptions& options, bool showProgress);

  std::u16string BaseDirText() override;
  TCondKind ConditionKind(int which) override;
  std::u16string ConditionText(int which) override;
  bool ActionChecked(int index) override;
  TDate BeginDate() override;
  TDate EndDate() override;

  void ShowPrompt(std::u16string_view text) override;
  void SetFocus(TFocusTarget) override {}
  void SetStartCaption(std::u16string_view) override {}
  void SetStatusText(std::u16string_view text) override;
  void SetResultCount(std::size_t) override {}
  void ShowProgressPanel(bool visible) override;
  void SetProgressPosition(TProgressBar bar, int position) override;
  void SetProgressMax(TProgressBar bar, int maximum) override;
  void Pump() override;

  // The rows shown in progress are those `output` took, when given.
  void CountRowsTakenBy(const TRowOutput* output) { output_ = output; }
  // Ends the progress display: later pumps draw nothing.
  void EndProgress();
  bool Prompted() const { return prompted_; }
  const std::u16string& StatusText() const { return statusText_; }

 private:
  void DrawProgress();
  void EraseProgress();

  const TCliOptions& options_;
  bool showProgress_;
  bool progressShown_ = false;
  bool prompted_ = false;
  std::u16string statusText_;
  int position_[2] = {};
  int maximum_[2] = {};
  std::uint32_t lastDrawTick_ = 0;
  const TRowOutput* output_ = nullptr;
};
