/*
 * Answers the query's window calls from the parsed options and shows its prompts and progress on
 * standard error. The query reports positions through the setters, which only store them; drawing
 * happens in Pump, at a limited rate. Anything else printed there must first erase the progress
 * line, which progressShown_ keeps track of.
 */
#include "cli/console_window.h"

#include <string>

#include "platform/interrupt.h"
#include "platform/native_path.h"
#include "platform/standard_streams.h"
#include "platform/tick_count.h"
#include "query/log_data_list.h"
#include "query/query_run.h"

namespace {
constexpr std::uint32_t kRedrawIntervalMs = 200;
}

TConsoleWindow::TConsoleWindow(const TCliOptions& options, bool showProgress)
    : options_(options), showProgress_(showProgress) {}

std::u16string TConsoleWindow::BaseDirText() { return options_.baseDir; }

// `which` is 1 or 2, as in --cond1 and --cond2; the array starts at 0.
TCondKind TConsoleWindow::ConditionKind(int which) { return options_.conditions[which - 1].kind; }

std::u16string TConsoleWindow::ConditionText(int which) {
  return options_.conditions[which - 1].text;
}

bool TConsoleWindow::ActionChecked(int index) { return options_.actionChecks[index]; }

TDate TConsoleWindow::BeginDate() { return options_.begin; }

TDate TConsoleWindow::EndDate() { return options_.end; }

void TConsoleWindow::ShowPrompt(std::u16string_view text) {
  EraseProgress();
  // Stays set for good; the runner reads it after the run to exit with the usage status.
  prompted_ = true;
  platform::WriteStandardError(platform::ToUtf8(text) + "\n");
}

void TConsoleWindow::SetStatusText(std::u16string_view text) { statusText_.assign(text); }

void TConsoleWindow::ShowProgressPanel(bool visible) {
  if (!visible) EraseProgress();
}

void TConsoleWindow::SetProgressPosition(TProgressBar bar, int position) {
  position_[static_cast<int>(bar)] = position;
}

void TConsoleWindow::SetProgressMax(TProgressBar bar, int maximum) {
  maximum_[static_cast<int>(bar)] = maximum;
}

// The g_boQuerying test matters because the same click starts a query when none is running.
void TConsoleWindow::Pump() {
  // An interrupt is the stop click.
  if (platform::Interrupted() && g_boQuerying) ButtonStartClick(*this);
  if (!showProgress_) return;
  const std::uint32_t now = platform::TickCount();
  // The unsigned difference stays right when the tick count wraps. With no line on the screen the
  // draw is immediate.
  if (progressShown_ && now - lastDrawTick_ < kRedrawIntervalMs) return;
  lastDrawTick_ = now;
  DrawProgress();
}

void TConsoleWindow::EndProgress() {
  EraseProgress();
  showProgress_ = false;
}

void TConsoleWindow::DrawProgress() {
  const int days = static_cast<int>(TProgressBar::Days);
  const int files = static_cast<int>(TProgressBar::Files);
  // Back to column 0 and clear to the end of the line, so a shorter text leaves no remains of the
  // last one.
  std::string line = "\r\x1b[K";
  line += platform::ToUtf8(u"天 ") + std::to_string(position_[days]) + "/" +
          std::to_string(maximum_[days]);
  line += platform::ToUtf8(u"  文件 ") + std::to_string(position_[files]) + "/" +
          std::to_string(maximum_[files]);
  // Rows are either handed to the output or held in the list, so the sum covers both; with --count
  // there is no output.
  const std::size_t taken = output_ ? output_->Taken() : 0;
  line += platform::ToUtf8(u"  结果 ") + std::to_string(taken + g_LogDataList.Count());
  platform::WriteStandardError(line);
  progressShown_ = true;
}

void TConsoleWindow::EraseProgress() {
  if (!progressShown_) return;
  platform::WriteStandardError("\r\x1b[K");
  progressShown_ = false;
}
