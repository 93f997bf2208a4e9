// The run on odd log files and on trees that change while it runs, one table
// row per case: what the tree holds, what happens inside which pump, and the
// outcome: the rows, the error the window is given (or none), and the finish
// actions, which every run ends with.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fake_window.h"
#include "logdata/text_utils.h"
#include "platform/file_chunks.h"
#include "query_test_support.h"
#include "support/temp_dir.h"

namespace {

const char kDay1[] = "2015-06-01/";
const char kDay2[] = "2015-06-02/";

// Runs the query; the text of the error it ends with, empty when none.
std::string ClickAndCatch(FakeWindow& window) {
  std::string error;
  try {
    ButtonStartClick(window);
  } catch (const std::exception& e) {
    error = e.what();
  }
  platform::SetReadFailureForTesting(0, 0);
  return error;
}

// What the tree holds at the start; paths below the base.
using TSetup = std::function<void(const TempDir& base)>;
// What is done inside the pump right after the call `after`, the first time.
struct THook {
  std::string after;  // a recorded call, "@/x" standing for the path of x
  std::function<void(const TempDir& base)> action;
};

struct TCase {
  const char* name;
  TSetup setup;
  THook hook;
  std::vector<std::string> names;  // the rows' character names, in order
};

class BadInputRunTest : public QueryGlobalsTest {
 protected:
  void RunCase(const TCase& c) {
    SCOPED_TRACE(c.name);
    ResetQueryGlobals();
    TempDir base;
    c.setup(base);
    FakeWindow window;
    window.baseDirText = platform::PathToText(base.Path().string());
    window.begin = Day(2015, 6, 1);
    window.end = Day(2015, 6, 2);
    std::string after = c.hook.after;
    if (after.find("@/") != std::string::npos) {
      after.replace(after.find("@/"), std::string::npos, base / after.substr(after.find("@/") + 2));
    }
    bool fired = false;
    window.EveryPump([&](int) {
      const auto& calls = window.calls;
      if (fired || !c.hook.action || calls.size() < 2 || calls[calls.size() - 2] != after) return;
      fired = true;
      c.hook.action(base);
    });
    const std::string error = ClickAndCatch(window);
    EXPECT_EQ(fired, static_cast<bool>(c.hook.action)) << "the hook's pump never came";
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(error, "");
    // The finish actions, error or not.
    ASSERT_GE(window.calls.size(), 4u);
    const auto last = window.calls.end() - 4;
    EXPECT_TRUE(last[0].starts_with("status:查询已完成 用时:")) << last[0];
    EXPECT_EQ(last[1], "caption:开始查询");
    EXPECT_EQ(last[2], "count:" + std::to_string(c.names.size()));
    EXPECT_EQ(last[3], "panel:0");
    EXPECT_TRUE(window.CallsStartingWith("prompt:").empty());
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < g_LogDataList.Count(); ++i) {
      names.push_back(platform::ToUtf8(g_LogDataList.View(i).sObjectName));
    }
    return names;
  }
};

// The names of ManyLines(count, prefix).
[[maybe_unused]] std::vector<std::string> NamesOf(int count, const std::string& prefix) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Files of some chunks, so that a change inside the first line pump falls
// between two chunks.
constexpr int kBigLines = 120000;

TEST_F(BadInputRunTest, TreeChangedDuringTheRun) {
  ASSERT_GT(ManyLines(kBigLines, "n").size(), platform::FileChunks::kDefaultChunkSize + (1u << 20));
  const std::string log1 = std::string(kDay1) + "Log-1.txt";
  const std::string readingLog1 = "status:正在查询:@/" + log1;
  const auto oneFile = [&](const TempDir& b) { b.Write(log1, LogLine(1, "a")); };
  [[maybe_unused]] const auto bigFile = [&](const TempDir& b) {
    b.Write(log1, ManyLines(kBigLines, "n"));
  };
  const TCase cases[] = {
      {"appended before it is opened",
       oneFile,
       {"pos2:1", [&](const TempDir& b) { Append(b / log1, LogLine(1, "b")); }},
       {"a", "b"}},
      {"appended while it is read: up to its size at opening",
       oneFile,
       {readingLog1, [&](const TempDir& b) { Append(b / log1, LogLine(1, "b")); }},
       {"a"}},
      {"truncated before it is opened",
       oneFile,
       {"pos2:1", [&](const TempDir& b) { std::filesystem::resize_file(b / log1, 0); }},
       {}},
      {"replaced before it is opened",
       oneFile,
       {"pos2:1",
        [&](const TempDir& b) {
          b.Write("new.txt", LogLine(1, "new"));
          std::filesystem::rename(b / "new.txt", b / log1);
        }},
       {"new"}},
#ifndef _WIN32  // what is open may be replaced or removed
      {"replaced while it is read: the file opened is read to its end",
       bigFile,
       {readingLog1,
        [&](const TempDir& b) {
          b.Write("new.txt", LogLine(1, "new"));
          std::filesystem::rename(b / "new.txt", b / log1);
        }},
       NamesOf(kBigLines, "n")},
      {"removed while it is read: the file opened is read to its end",
       bigFile,
       {readingLog1, [&](const TempDir& b) { std::filesystem::remove(b / log1); }},
       NamesOf(kBigLines, "n")},
      {"day folder deleted after its scan: the next day is read",
       [&](const TempDir& b) {
         oneFile(b);
         b.Write(std::string(kDay2) + "Log-1.txt", LogLine(1, "day2"));
       },
       {"pos2:1", [&](const TempDir& b) { std::filesystem::remove_all(b / kDay1); }},
       {"day2"}},
#endif
  };
  for (const TCase& c : cases) RunCase(c);
}

// A file cut shorter while it is read gives the lines read up to the cut, in
// order, and no error.
TEST_F(BadInputRunTest, TruncatedWhileItIsRead) {
  TempDir base;
  const std::string log1 = base.Write(std::string(kDay1) + "Log-1.txt", ManyLines(kBigLines, "n"));
  FakeWindow window;
  window.baseDirText = platform::PathToText(base.Path().string());
  window.begin = window.end = Day(2015, 6, 1);
  bool cut = false;
  window.EveryPump([&](int) {
    if (!cut && window.calls.size() >= 2 &&
        window.calls[window.calls.size() - 2] == "status:正在查询:" + log1) {
      cut = true;
      std::filesystem::resize_file(log1, 0);
    }
  });
  ButtonStartClick(window);
  EXPECT_TRUE(cut);
  const std::vector<std::string> names = Names();
  ASSERT_GT(names.size(), 1000u);
  ASSERT_LT(names.size(), static_cast<std::size_t>(kBigLines));
  // Whole lines up to the cut; the last one may be the piece of a line read.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) ASSERT_EQ(names[i], "n" + std::to_string(i));
  EXPECT_TRUE(("n" + std::to_string(names.size() - 1)).starts_with(names.back())) << names.back();
  EXPECT_EQ(window.calls.back(), "panel:0");
}

// A read error after the open ends the run with the finish actions and an
// error naming the file; the rows read before it stay.
TEST_F(BadInputRunTest, ReadErrorAfterTheOpen) {
  TempDir base;
  base.Write(std::string(kDay1) + "Log-0.txt", LogLine(1, "first"));
  const std::string log1 = base.Write(std::string(kDay1) + "Log-1.txt", ManyLines(kBigLines, "n"));
  FakeWindow window;
  window.baseDirText = platform::PathToText(base.Path().string());
  window.begin = window.end = Day(2015, 6, 1);
  window.EveryPump([&](int) {
    if (window.calls[window.calls.size() - 2] == "status:正在查询:" + log1) {
      platform::SetReadFailureForTesting(0, EIO);
    }
  });
  const std::string error = ClickAndCatch(window);
  EXPECT_NE(error.find("无法读取文件“" + log1 + "”"), std::string::npos) << error;
  const std::vector<std::string> names = Names();
  ASSERT_GT(names.size(), 1u);
  EXPECT_EQ(names.front(), "first");
  EXPECT_EQ(names[1], "n0");
  EXPECT_EQ(window.calls.back(), "panel:0");
  EXPECT_EQ(window.calls[window.calls.size() - 2], "count:" + std::to_string(names.size()));
}

// Odd contents: every line a row (all actions, no condition), whatever it
// holds, and the reading ends at the first empty line only.
TEST_F(BadInputRunTest, OddContents) {
  std::mt19937 rng(3);
  std::string random;
  for (int i = 0; i < 300000; ++i) {
    const char c = static_cast<char>(rng());
    random += c == '\r' || c == '\n' ? 'x' : c;
    if (i % 300 == 299) random += "\n";
  }
  const std::string log1 = std::string(kDay1) + "Log-1.txt";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t rows;
  } cases[] = {
      {"random bytes", random, 1000},
      {"only NULs", std::string(1 << 20, '\0'), 1},
      {"100 000 TABs", std::string(100000, '\t'), 1},
      {"lone CRs and LFs", "a\rb\nc\r\nd", 4},
      {"an empty line first", "\r\n" + LogLine(1, "never"), 0},
      {"a CR as the last byte of a chunk's worth",
       std::string(platform::FileChunks::kDefaultChunkSize - 1, 'x') + "\r\n" + LogLine(1, "z"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetQueryGlobals();
    TempDir base;
    base.Write(log1, c.bytes);
    FakeWindow window;
    window.baseDirText = platform::PathToText(base.Path().string());
    window.begin = window.end = Day(2015, 6, 1);
    ButtonStartClick(window);
    EXPECT_EQ(g_LogDataList.Count(), c.rows);
    EXPECT_EQ(window.calls.back(), "panel:0");
  }
}

}  // namespace
