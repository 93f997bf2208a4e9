/*
 * Query tests build on these helpers: a fixture that puts the query globals into a known state
 * before and after each test, and builders for dates and TAB-separated log lines. The line
 * builders only return text; a test writes it into a file under a day folder and then starts a
 * query over it. Tests that change a global should derive from the fixture, so that nothing
 * carries over to the next one.
 */
#pragma once
// Shared helpers of the query tests: resetting the engine's globals and
// writing log lines.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "logdata/actions.h"
#include "logdata/stop_flag.h"
#include "platform/tick_count.h"
#include "query/day_folders.h"
#include "query/log_data_list.h"
#include "query/query_run.h"

inline void ResetQueryGlobals() {
  g_boStopQuery = false;
  g_boQuerying = false;
  g_sBaseDir.clear();
  g_dwStartTick = 0;
  g_SelectedItem.reset();
  ClearLogDataList();
  ClearDirFileList();
  for (TCmd& cmd : g_CmdList) cmd.Check = true;
  platform::SetTickSourceForTesting(nullptr);
}

class QueryGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetQueryGlobals(); }
  void TearDown() override {
    // Checked before the reset, while the globals are still as the test left them.
    EXPECT_FALSE(QueryRunActive());
    ResetQueryGlobals();
  }
};

inline TDate Day(int year, unsigned month, unsigned day) {
  return std::chrono::sys_days(std::chrono::year_month_day{
      std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)});
}

// One log line: fields 0 to 2 filler, then fields 3 to 12, ASCII only.
inline std::string LogLine(int act, std::string_view name, std::string_view date = "2015-06-01",
                           std::string_view map = "map", std::string_view item = "item",
                           int count = 1) {
  const std::string actText = std::to_string(act);
  std::string line = "f0\tf1\tf2\t";
  for (const std::string_view field : {std::string_view(actText), map, std::string_view("10"),
                                       std::string_view("20"), name, item}) {
    line += field;
    line += '\t';
  }
  line += std::to_string(count);
  // Field 10 is 0 and field 11 a fixed text, which puts the date in field 12.
  line += "\t0\tother\t";
  line += date;
  line += "\r\n";
  return line;
}

// `count` lines of action 1 named prefix0, prefix1, ...
inline std::string ManyLines(int count, std::string_view prefix = "n") {
  const std::string base(prefix);
  std::string text;
  for (int i = 0; i < count; ++i) text += LogLine(1, base + std::to_string(i));
  return text;
}
