#include "query/query_run.h"

#include <climits>
#include <memory>
#include <optional>
#include <string_view>

#include "logdata/actions.h"
#include "logdata/conditions.h"
#include "logdata/log_record.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"
#include "platform/directory.h"
#include "platform/file_chunks.h"
#include "platform/native_path.h"
#include "platform/tick_count.h"
#include "query/day_folders.h"
#include "query/line_loop.h"
#include "query/log_data_list.h"

bool g_boQuerying = false;
std::u16string g_sBaseDir;
std::uint32_t g_dwStartTick = 0;
std::optional<std::size_t> g_SelectedItem;

namespace {

// A run is on the stack, from the start actions to the end of the finish actions.
bool g_runActive = false;

// What one run holds besides the results: freed by the finish actions.
struct TRunState {
  platform::NativePath baseDir;
  platform::Directory base;  // day folders are opened relative to it
  TSearchCondition cond1;
  TSearchCondition cond2;
  std::unique_ptr<platform::FileChunks> chunks;  // the file being read, a chunk at a time
  std::unique_ptr<TFileList> files;              // the group detached from g_DirFileList
  bool tickTaken = false;
  std::optional<TLineScan> scan;
};

int ClampToInt(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

bool Reject(IWindowOps& window, std::u16string_view message, TFocusTarget focus) {
  window.ShowPrompt(message);
  window.SetFocus(focus);
  return false;
}

// Validates the inputs in their fixed order; on success fills the run's
// conditions. g_sBaseDir is assigned before it is tested.
bool ValidateInputs(IWindowOps& window, TRunState& run) {
  g_sBaseDir = IncludeTrailingSeparator(TrimView(window.BaseDirText()));
  if (!platform::DirectoryExists(platform::TextToPath(g_sBaseDir))) {
    return Reject(window, u"日记目录设置错误！！！", TFocusTarget::EditBaseDir);
  }

  const TFocusTarget focusOf[] = {TFocusTarget::EditSearch, TFocusTarget::EditSearch2};
  TSearchCondition* condOf[] = {&run.cond1, &run.cond2};
  for (int which = 1; which <= 2; ++which) {
    const std::u16string text = Trim(window.ConditionText(which));
    const TCondKind kind = window.ConditionKind(which);
    if (kind > 0 && text.empty()) {
      return Reject(window, CondKindInfo(kind).missingTextPrompt, focusOf[which - 1]);
    }
    *condOf[which - 1] = PrepareCondition(kind, text);
  }

  bool anyAction = false;
  for (int i = 0; i < kCmdCount; ++i) {
    g_CmdList[i].Check = window.ActionChecked(i);
    anyAction = anyAction || g_CmdList[i].Check;
  }
  if (!anyAction) return Reject(window, u"请选择查询动作 ！！！", TFocusTarget::CheckListBox);
  return true;
}

void DisposePreviousResults(IWindowOps& window) {
  const std::size_t count = g_LogDataList.Count();
  try {
    for (std::size_t i = 0; i < count; ++i) {
      g_LogDataList.Dispose(i);
      if (i % 100 == 0) window.Pump();
    }
  } catch (...) {
    g_LogDataList.Clear();  // never leave disposed records in the list
    throw;
  }
  g_LogDataList.Clear();
}

// The lines of the open file, chunk by chunk, as LoadLogFile would deliver them.
void ChunkLoop(IWindowOps& window, TRunState& run) {
  std::size_t lineIndex = 0;
  std::string_view chunk;
  while (run.chunks->Next(chunk)) {
    if (!LineLoop(window, *run.scan, chunk.data(), chunk.size(), lineIndex)) break;
  }
  run.chunks->Close();
}

// Files are opened relative to their day folder and day folders relative to the
// base, so the length of their full paths does not matter.
void FileLoop(IWindowOps& window, TRunState& run, const platform::Directory& dayDir) {
  const TFileList& files = *run.files;
  const std::size_t count = files.size();
  for (std::size_t i = 0; i < count; ++i) {
    window.SetProgressPosition(TProgressBar::Files, ClampToInt(i + 1));
    if (g_boStopQuery) break;
    if (i % 100 == 0) window.Pump();
    const platform::NativePath& path = files[i];
    const platform::NativePath name = path.LastName();
    if (!dayDir.FileExists(name)) continue;
    window.SetStatusText(u"正在查询:" + platform::PathToText(path));
    // A file that cannot be opened is skipped; one that fails once open throws.
    if (run.chunks->Open(dayDir, name)) ChunkLoop(window, run);
  }
}

void GroupLoop(IWindowOps& window, TRunState& run, const platform::Directory& dayDir) {
  const std::size_t count = g_DirFileList.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (k % 100 == 0) window.Pump();
    if (g_boStopQuery) break;
    if (k >= g_DirFileList.size()) break;
    run.files = std::move(g_DirFileList[k].files);
    if (!run.files) continue;
    window.SetProgressPosition(TProgressBar::Files, 0);
    window.SetProgressMax(TProgressBar::Files, ClampToInt(run.files->size()));
    FileLoop(window, run, dayDir);
    run.files.reset();
  }
}

void DayLoop(IWindowOps& window, TRunState& run, int days) {
  for (int d = 0; d <= days; ++d) {
    if (g_boStopQuery) break;
    window.SetProgressPosition(TProgressBar::Days, d + 1);
    if (d % 100 == 0) window.Pump();
    const std::chrono::year_month_day date{window.BeginDate() + std::chrono::days(d)};
    const platform::NativePath folder =
        GetDayDir(run.baseDir, static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    const platform::NativePath dayName = folder.LastName();
    if (!run.base.DirectoryExists(dayName)) continue;
    ClearDirFileList();
    platform::Directory dayDir;
    dayDir.Open(run.base, dayName);
    ScanDayDir(dayDir, window);
    GroupLoop(window, run, dayDir);
  }
}

void StartActions(IWindowOps& window, TRunState& run) {
  g_SelectedItem.reset();
  g_boStopQuery = false;
  g_boQuerying = true;
  g_runActive = true;
  run.baseDir = platform::TextToPath(g_sBaseDir);
  run.base.Open(run.baseDir);
  window.SetStartCaption(u"停止查询");
  window.SetStatusText(u"");
  window.SetResultCount(0);
  DisposePreviousResults(window);
}

void Setup(IWindowOps& window, TRunState& run, int& days) {
  run.chunks = std::make_unique<platform::FileChunks>();
  days = GetDayCount(window.EndDate(), window.BeginDate());
  window.ShowProgressPanel(true);
  window.SetProgressPosition(TProgressBar::Days, 0);
  window.SetProgressMax(TProgressBar::Days, days + 1);
  g_dwStartTick = platform::TickCount();
  run.tickTaken = true;
}

void FinishActions(IWindowOps& window, TRunState& run) {
  run.chunks.reset();
  run.base.Close();
  // Unsigned 32-bit subtraction: a wrap of the counter still gives the true difference.
  const std::uint32_t elapsed = run.tickTaken ? platform::TickCount() - g_dwStartTick : 0;
  window.SetStatusText(u"查询已完成 用时:" + IntToText(elapsed) + u"毫秒");
  g_boQuerying = false;
  window.SetStartCaption(u"开始查询");
  window.SetResultCount(g_LogDataList.Count());
  ClearDirFileList();
  window.ShowProgressPanel(false);
  g_runActive = false;
}

// Frees whatever the run still holds and leaves the run state, whether or
// not the finish actions got that far.
void ReleaseRun(TRunState& run) {
  run.chunks.reset();
  run.base.Close();
  run.files.reset();
  ClearDirFileList();
  g_boQuerying = false;
  g_runActive = false;
}

void RunQuery(IWindowOps& window, TRunState& run) {
  try {
    StartActions(window, run);
    int days = 0;
    Setup(window, run, days);
    DayLoop(window, run, days);
  } catch (...) {
    // The finish actions as far as the window lets them go; the original
    // failure is the one reported.
    try {
      FinishActions(window, run);
    } catch (...) {
    }
    ReleaseRun(run);
    throw;
  }
  try {
    FinishActions(window, run);
  } catch (...) {
    ReleaseRun(run);
    throw;
  }
}

}  // namespace

void ButtonStartClick(IWindowOps& window, IRowSink* rows) {
  if (g_boQuerying) {
    g_boStopQuery = true;
    g_boQuerying = false;
    return;
  }
  // A stopped run is still unwinding further down the stack.
  if (g_runActive) return;

  TRunState run;
  if (!ValidateInputs(window, run)) return;
  run.scan.emplace(run.cond1, run.cond2);
  run.scan->sink = rows;
  RunQuery(window, run);
}

bool QueryRunActive() { return g_runActive; }

void ClearLogDataList() {
  const std::size_t count = g_LogDataList.Count();
  for (std::size_t i = 0; i < count; ++i) g_LogDataList.Dispose(i);
  g_LogDataList.Clear();
}

int GetDayCount(TDate end, TDate begin) {
  const auto diff = (end - begin).count();
  if (diff <= 0) return 0;
  // Keeps days + 1 representable for any pair of dates.
  return diff >= INT_MAX ? INT_MAX - 1 : static_cast<int>(diff);
}
