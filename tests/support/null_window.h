#pragma once
// Window operations that do nothing, for driving the run's loops where no
// window matters (benchmarks, fuzz targets): a pump costs no more than a call.

#include "query/window_ops.h"

class TNullWindow : public IWindowOps {
 public:
  std::u16string BaseDirText() override { return {}; }
  TCondKind ConditionKind(int) override { return ckNone; }
  std::u16string ConditionText(int) override { return {}; }
  bool ActionChecked(int) override { return true; }
  TDate BeginDate() override { return {}; }
  TDate EndDate() override { return {}; }
  void ShowPrompt(std::u16string_view) override {}
  void SetFocus(TFocusTarget) override {}
  void SetStartCaption(std::u16string_view) override {}
  void SetStatusText(std::u16string_view) override {}
  void SetResultCount(std::size_t) override {}
  void ShowProgressPanel(bool) override {}
  void SetProgressPosition(TProgressBar, int) override {}
  void SetProgressMax(TProgressBar, int) override {}
  void Pump() override {}
};
