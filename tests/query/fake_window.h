#pragma once
// A scripted IWindowOps: inputs set by the test, every operation recorded in
// order, pumps counted, and hooks run inside chosen pumps.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/actions.h"
#include "platform/native_path.h"
#include "query/window_ops.h"

class FakeWindow : public IWindowOps {
 public:
  // Inputs.
  std::u16string baseDirText;
  TCondKind kind[2] = {ckNone, ckNone};
  std::u16string text[2];
  bool checks[kCmdCount];
  TDate begin{};
  TDate end{};

  // Every call, in order, as "op:value" (UTF-8): "prompt:", "focus:", "caption:",
  // "status:", "count:", "panel:", "pos1:", "max1:", "pos2:", "max2:", "pump".
  std::vector<std::string> calls;
  int pumps = 0;
  int beginReads = 0;

  FakeWindow() {
    for (bool& c : checks) c = true;
  }

  // Runs `hook` inside pump number `n` (0 for the first pump).
  void AtPump(int n, std::function<void()> hook) { hooks_[n] = std::move(hook); }
  // Runs `hook` inside every pump, with the pump's number.
  void EveryPump(std::function<void(int)> hook) { everyPump_ = std::move(hook); }

  std::u16string BaseDirText() override { return baseDirText; }
  TCondKind ConditionKind(int which) override { return kind[which - 1]; }
  std::u16string ConditionText(int which) override { return text[which - 1]; }
  bool ActionChecked(int index) override { return checks[index]; }
  TDate BeginDate() override {
    ++beginReads;
    return begin;
  }
  TDate EndDate() override { return end; }

  void ShowPrompt(std::u16string_view t) override { Record("prompt:" + platform::ToUtf8(t)); }
  void SetFocus(TFocusTarget target) override {
    static const char* const names[] = {"EditBaseDir", "EditSearch", "EditSearch2", "CheckListBox"};
    Record(std::string("focus:") + names[static_cast<int>(target)]);
  }
  void SetStartCaption(std::u16string_view c) override { Record("caption:" + platform::ToUtf8(c)); }
  void SetStatusText(std::u16string_view t) override { Record("status:" + platform::ToUtf8(t)); }
  void SetResultCount(std::size_t rows) override { Record("count:" + std::to_string(rows)); }
  void ShowProgressPanel(bool visible) override { Record(visible ? "panel:1" : "panel:0"); }
  void SetProgressPosition(TProgressBar bar, int position) override {
    Record((bar == TProgressBar::Days ? "pos1:" : "pos2:") + std::to_string(position));
  }
  void SetProgressMax(TProgressBar bar, int maximum) override {
    Record((bar == TProgressBar::Days ? "max1:" : "max2:") + std::to_string(maximum));
  }
  void Pump() override {
    Record("pump");
    const int n = pumps++;
    if (everyPump_) everyPump_(n);
    const auto hook = hooks_.find(n);
    if (hook != hooks_.end()) hook->second();
  }

  // The recorded calls that start with `prefix`.
  std::vector<std::string> CallsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
      if (call.starts_with(prefix)) found.push_back(call);
    }
    return found;
  }
  // Index of the first call equal to `call` from `startAt` on; calls.size() when none.
  std::size_t IndexOf(std::string_view call, std::size_t startAt = 0) const {
    for (std::size_t i = startAt; i < calls.size(); ++i) {
      if (calls[i] == call) return i;
    }
    return calls.size();
  }
  // Pumps recorded at indices from..to-1.
  int PumpsBetween(std::size_t from, std::size_t to) const {
    int n = 0;
    for (std::size_t i = from; i < to && i < calls.size(); ++i) n += calls[i] == "pump";
    return n;
  }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }

  std::map<int, std::function<void()>> hooks_;
  std::function<void(int)> everyPump_;
};
