/*
 * Tests change the stop flag and the checked actions, which are globals, so both are reset around
 * each test. The comparison gathers every differing member into one message instead of stopping at
 * the first.
 */
#pragma once
// Shared by the log data tests: a fixture that puts the engine's globals back
// in their start state, and a field-by-field comparison of records.

#include <gtest/gtest.h>

#include <string>

#include "logdata/actions.h"
#include "logdata/log_record.h"
#include "logdata/stop_flag.h"

// Tests also call this between cases to undo one case's action choice.
inline void ResetLogDataGlobals() {
  g_boStopQuery = false;
  for (TCmd& entry : g_CmdList) entry.Check = true;
}

// A derived fixture that overrides SetUp or TearDown must call these too.
class LogDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogDataGlobals(); }
  void TearDown() override { ResetLogDataGlobals(); }
};

// A member left out here would differ unnoticed. An nX of 16 against 330 adds " nX=16 (want 330)".
inline ::testing::AssertionResult SameRecord(const TLogData& actual, const TLogData& expected) {
  std::string diff;
  // The 64-bit parameters take the flag as well, printed as 0 or 1.
  auto num = [&diff](const char* name, std::int64_t a, std::int64_t e) {
    if (a != e) {
      diff +=
          std::string(" ") + name + "=" + std::to_string(a) + " (want " + std::to_string(e) + ")";
    }
  };
  auto text = [&diff](const char* name, const std::u16string& a, const std::u16string& e) {
    if (a != e) {
      diff += std::string(" ") + name + "=" + ::testing::PrintToString(a) + " (want " +
              ::testing::PrintToString(e) + ")";
    }
  };
  num("nAct", actual.nAct, expected.nAct);
  text("sMapName", actual.sMapName, expected.sMapName);
  num("nX", actual.nX, expected.nX);
  num("nY", actual.nY, expected.nY);
  text("sObjectName", actual.sObjectName, expected.sObjectName);
  text("sItemName", actual.sItemName, expected.sItemName);
  text("s11", actual.s11, expected.s11);
  num("nCount", actual.nCount, expected.nCount);
  num("boPalyObject", actual.boPalyObject, expected.boPalyObject);
  text("sActObjectName", actual.sActObjectName, expected.sActObjectName);
  text("sDate", actual.sDate, expected.sDate);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "record differs:" << diff;
}
