// Runs logquery-cli as a separate process on a fixture tree.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/system_error_text.h"
#include "support/run_program.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using CliResult = ProgramResult;

#ifndef _WIN32
// A shell word (for script(1), which takes a command line).
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}
#endif

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GBK bytes of the texts used below.
constexpr const char* kZhangSan = "\xD5\xC5\xC8\xFD";  // 张三
constexpr const char* kBiQi = "\xB1\xC8\xC6\xE6";      // 比奇
constexpr const char* kMuJian = "\xC4\xBE\xBD\xA3";    // 木剑
constexpr const char* kYuanBao = "\xD4\xAA\xB1\xA6";   // 元宝

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = tmp_.MakeDir("base");
    tmp_.Write("base/2015-06-01/Log-1.txt", std::string("t\tt\tt\t0\t") + kBiQi + "\t10\t20\t" +
                                                kZhangSan + "\t" + kMuJian +
                                                "\t123\t0\tLi\t2015-06-01 10:00:00\r\n"
                                                "t\tt\tt\t111\tmap2\t1\t2\tWang\tgold\t5\t" +
                                                kYuanBao + "\t\t2015-06-01 11:00:00\r\n");
    tmp_.Write("base/2015-06-01/notes.txt", "t\tt\tt\t0\tnot a log file\r\n");
    tmp_.Write("base/2015-06-02/Log-1.TXT", "t\tt\tt\t5\tmap3\tq\t3\tZhao\r\n");
  }

  // Standard output goes to `outPath` instead of a file of the fixture when
  // given; it is then not read back.
  CliResult Run(const std::vector<std::string>& args, const std::string& outPath = {}) const {
    return RunProgram(LOGQUERY_CLI_PATH, args, outPath);
  }

  TempDir tmp_;
  std::string base_;
};

const char kRowDay1a[] = "取回物品\t比奇\t10\t20\t张三\t木剑\t123\tLi\t2015-06-01 10:00:00";
const char kRowDay1b[] = "元宝改变\tmap2\t1\t2\tWang\tgold\t元宝 5";
const char kRowDay2[] = "制造物品\tmap3\t-1\t3\tZhao\t\t0";

#ifndef _WIN32
// `count` log lines of action 4, the one of line i naming "name<i>".
std::string NumberedLog(int count) {
  std::string log;
  for (int i = 0; i < count; ++i) {
    log += "t\tt\tt\t4\tmap\t1\t2\tname" + std::to_string(i) + "\titem\t5\t0\tx\td\r\n";
  }
  return log;
}

// The runner started with `args`, its standard output the write end of a
// pipe (non-blocking on its side when asked), its standard error `errPath`
// when given.
struct PipedRunner {
  pid_t pid;
  int out;  // the read end
};
PipedRunner StartPiped(const std::vector<std::string>& args, bool nonBlocking,
                       const std::string& errPath = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, -1};
  if (nonBlocking) fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (!errPath.empty()) {
      dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    }
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(LOGQUERY_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(LOGQUERY_CLI_PATH, argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {child, fds[0]};
}

// What comes through `fd` until its writer closes it; then closes it.
std::string ReadToEnd(int fd) {
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return out;
}
#endif

void ExpectFinishedStatus(const std::string& err) {
  EXPECT_TRUE(std::regex_match(err, std::regex("查询已完成 用时:[0-9]+毫秒\n"))) << err;
}

TEST_F(CliTest, PrintsRowsAsUtf8Lines) {
  const CliResult r = Run({"--base", base_, "--begin", "2015-06-01", "--end", "2015-06-03"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kRowDay1a) + "\n" + kRowDay1b + "\n" + kRowDay2 + "\n");
  ExpectFinishedStatus(r.err);
}

TEST_F(CliTest, EndDefaultsToBeginAndBaseMayEndWithSeparator) {
  const CliResult r = Run({"--begin", "2015-06-02", "--base", base_ + kSep});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kRowDay2) + "\n");
}

TEST_F(CliTest, ActionsAndConditionsFilter) {
  const struct {
    std::vector<std::string> extra;
    std::string out;
  } cases[] = {
      {{"--actions", "111,5"}, std::string(kRowDay1b) + "\n" + kRowDay2 + "\n"},
      {{"--actions", "all", "--cond1", "2", " GOLD "}, std::string(kRowDay1b) + "\n"},
      {{"--cond1", "1", "张三", "--cond2", "5", "比奇"}, std::string(kRowDay1a) + "\n"},
      {{"--cond1", "3", "123"}, std::string(kRowDay1a) + "\n"},
      {{"--cond1", "0", "ignored", "--actions", "0"}, std::string(kRowDay1a) + "\n"},
      {{"--actions", "114"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--base",     base_,   "--begin",
                                     "2015-06-01", "--end", "2015-06-02"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.extra.back());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(CliTest, ExportWritesGbkWithCrLf) {
  const std::string file = tmp_ / "export.txt";
  tmp_.Write("export.txt", "previous content");
  const CliResult r =
      Run({"--base", base_, "--begin", "2015-06-01", "--end", "2015-06-02", "--export", file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  ExpectFinishedStatus(r.err);
  // 取回物品, 元宝改变 and 制造物品 in code page 936.
  const std::string expected =
      std::string("\xC8\xA1\xBB\xD8\xCE\xEF\xC6\xB7\t") + kBiQi + "\t10\t20\t" + kZhangSan + "\t" +
      kMuJian + "\t123\tLi\t2015-06-01 10:00:00\r\n" +
      "\xD4\xAA\xB1\xA6\xB8\xC4\xB1\xE4\tmap2\t1\t2\tWang\tgold\t" + kYuanBao + " 5\r\n" +
      "\xD6\xC6\xD4\xEC\xCE\xEF\xC6\xB7\tmap3\t-1\t3\tZhao\t\t0\r\n";
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(CliTest, ExportWithNoRowsWritesAnEmptyFile) {
  const std::string file = tmp_ / "empty.txt";
  const CliResult r = Run({"--base", base_, "--begin", "2016-01-01", "--export", file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadBytes(file), "");
  EXPECT_TRUE(std::ifstream(file).good());
}

TEST_F(CliTest, ExportToUnwritablePathFails) {
  const std::string file = tmp_ / "no/such/folder/out.txt";
  const CliResult r = Run({"--base", base_, "--begin", "2015-06-01", "--export", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
}

// The export never creates or replaces a file that a query of the base reads,
// and a target that cannot take it fails before the query: nothing written.
TEST_F(CliTest, ExportTargetsThatAreRefused) {
  const std::string log = tmp_ / "base/2015-06-01/Log-1.txt";
  const std::string logBefore = ReadBytes(log);
  tmp_.MakeDir("base/2015-06-03");
  const bool links = MakeSymlink(tmp_ / "base/2015-06-03", tmp_ / "alias", true) &&
                     MakeSymlink(log, tmp_ / "link-to-log.txt");
  std::filesystem::create_hard_link(FsPath(log), FsPath(tmp_ / "hard-link.txt"));
  const std::string fifo = tmp_ / "fifo.txt";
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);
  const std::string folder = tmp_.MakeDir("a-folder");
  struct Case {
    std::string target;
    std::string reason;
  };
  std::vector<Case> cases = {
      {log, "这是日记目录中的日记文件"},
      {tmp_ / "base/2015-06-02/Log-1.TXT", "这是日记目录中的日记文件"},
      {tmp_ / "base/2015-06-03/Log-new.txt", "这是日记目录中的日记文件"},  // a new log file
      {tmp_ / "hard-link.txt", "这是日记目录中的日记文件"},
#ifdef _WIN32
      // Names that differ only in case name one file: still the log file.
      {tmp_ / "base/2015-06-01/LOG-1.txt", "这是日记目录中的日记文件"},
      {"NUL", "不是普通文件"},
      {folder, platform::SystemErrorText(ERROR_ACCESS_DENIED)},
      {tmp_ / "no/such/folder/out.txt", platform::SystemErrorText(ERROR_PATH_NOT_FOUND)},
#else
      {fifo, "不是普通文件"},
      {folder, "Is a directory"},
      {tmp_ / "no/such/folder/out.txt", "No such file or directory"},
#endif
  };
  if (links) {
    cases.insert(cases.end(), {{tmp_ / "alias/Log-2.txt",
                                "这是日记目录中的日记文件"},  // the day folder via a link
                               {tmp_ / "link-to-log.txt", "这是日记目录中的日记文件"}});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const CliResult r = Run({"--base", base_, "--begin", "2015-06-01", "--export", c.target});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("“" + c.target + "”：" + c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("查询已完成"), std::string::npos) << r.err;  // refused before the query
  }
  EXPECT_EQ(ReadBytes(log), logBefore);
  EXPECT_FALSE(std::filesystem::exists(FsPath(tmp_ / "base/2015-06-03/Log-new.txt")));
  EXPECT_TRUE(std::filesystem::is_empty(FsPath(tmp_ / "base/2015-06-03")));

  // Files of the tree that no query reads are ordinary targets.
  for (const char* name : {"base/2015-06-01/notes.txt", "base/Log-1.txt"}) {
    const CliResult r = Run({"--base", base_, "--begin", "2015-06-01", "--export", tmp_ / name});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  if (!links) GTEST_SKIP() << "no link cases: this system makes no symbolic links for us";
}

// A non-blocking standard output that fills up is waited for, not given up.
TEST_F(CliTest, NonBlockingStandardOutput) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no non-blocking pipe ends for a child's standard output";
#else
  tmp_.Write("many/2015-06-01/Log-1.txt", NumberedLog(20000));
  const PipedRunner runner =
      StartPiped({"--base", tmp_ / "many", "--begin", "2015-06-01"}, /*nonBlocking=*/true);
  ASSERT_GE(runner.pid, 0);
  // The pipe fills before anything is read.
  usleep(200000);
  const std::string out = ReadToEnd(runner.out);
  int status = 0;
  ASSERT_EQ(waitpid(runner.pid, &status, 0), runner.pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(out.size(), std::size_t{1} << 17);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 20000);
  EXPECT_NE(out.find("name19999\titem\t5\tx\td\n"), std::string::npos);
#endif
}

// Ctrl-C stops the query as the stop click does: the rows written so far
// stay, whole, and the runner reports the interrupt. The runner is caught
// while its output waits for a reader.
TEST_F(CliTest, AnInterruptStopsTheQuery) {
#ifdef _WIN32
  GTEST_SKIP() << "no signals to send to a child under Windows";
#else
  tmp_.Write("many/2015-06-01/Log-1.txt", NumberedLog(60000));
  const std::string errPath = tmp_ / "stderr";
  const PipedRunner runner = StartPiped({"--base", tmp_ / "many", "--begin", "2015-06-01"},
                                        /*nonBlocking=*/false, errPath);
  ASSERT_GE(runner.pid, 0);
  // Once its first block is in the pipe (however slow the build), the
  // runner waits for the reader with the rest of the block.
  pollfd firstBlock{runner.out, POLLIN, 0};
  ASSERT_EQ(poll(&firstBlock, 1, 60000), 1);
  usleep(50000);
  ASSERT_EQ(kill(runner.pid, SIGINT), 0);
  const std::string out = ReadToEnd(runner.out);
  int status = 0;
  ASSERT_EQ(waitpid(runner.pid, &status, 0), runner.pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(ReadBytes(errPath), "logquery-cli: interrupted\n");
  const auto lines = std::count(out.begin(), out.end(), '\n');
  EXPECT_GT(lines, 1000);
  EXPECT_LT(lines, 60000);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  EXPECT_EQ(out.rfind("捡取物品\tmap\t1\t2\tname0\titem\t5\tx\td\n", 0), 0u);
#endif
}

// Rows of many output blocks, printed and exported.
TEST_F(CliTest, ManyRows) {
  std::string log;
  std::string printed;
  std::string exported;
  for (int i = 0; i < 40000; ++i) {
    const std::string n = std::to_string(i);
    log += "t\tt\tt\t4\tm" + n + "\t1\t2\t" + kZhangSan + n + "\titem\t" + n + "\t0\tx\td\r\n";
    const std::string row = "\tm" + n + "\t1\t2\t";
    printed += "捡取物品" + row + "张三" + n + "\titem\t" + n + "\tx\td\n";
    exported +=
        "\xBC\xF1\xC8\xA1\xCE\xEF\xC6\xB7" + row + kZhangSan + n + "\titem\t" + n + "\tx\td\r\n";
  }
  tmp_.Write("many/2015-06-01/Log-1.txt", log);
  const std::string base = tmp_ / "many";
  const CliResult r = Run({"--base", base, "--begin", "2015-06-01"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == printed) << r.out.size() << " bytes instead of " << printed.size();

  const std::string file = tmp_ / "many.txt";
  EXPECT_EQ(Run({"--base", base, "--begin", "2015-06-01", "--export", file}).status, 0);
  EXPECT_TRUE(ReadBytes(file) == exported);
}

TEST_F(CliTest, CountPrintsTheNumberOfRows) {
  const struct {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{"--end", "2015-06-03"}, "3\n"},
      {{"--actions", "111"}, "1\n"},
      {{"--cond1", "1", "nobody"}, "0\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--base", base_, "--begin", "2015-06-01", "--count"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    ExpectFinishedStatus(r.err);
  }
}

// Rows are written as they are found: a standard output that is a log file
// of the query would be read back by it, without end. Other files of the
// tree take the rows.
TEST_F(CliTest, StandardOutputIntoALogFileOfTheQueryIsRefused) {
  const std::string log = tmp_ / "base/2015-06-02/Log-1.TXT";
  const CliResult r = Run({"--base", base_, "--begin", "2015-06-01", "--end", "2015-06-03"}, log);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("cannot write to standard output: 无法写入文件“-”：这是日记目录中的日记文件"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("查询已完成"), std::string::npos) << r.err;  // refused before the query

  const std::string notes = tmp_ / "base/2015-06-01/notes.txt";
  EXPECT_EQ(Run({"--base", base_, "--begin", "2015-06-01"}, notes).status, 0);
  EXPECT_EQ(ReadBytes(notes), std::string(kRowDay1a) + "\n" + kRowDay1b + "\n");
}

TEST_F(CliTest, FullStandardOutputFails) {
  if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full";
  const CliResult r = Run({"--base", base_, "--begin", "2015-06-01"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
}

TEST_F(CliTest, InvalidInput) {
  const std::string missing = tmp_ / "missing";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--base", missing, "--begin", "2015-06-01"}, "日记目录设置错误！！！\n"},
      {{"--base", base_, "--begin", "2015-06-01", "--cond1", "1", "  "},
       "请输入查询的人物名称 ！！！\n"},
      {{"--base", base_, "--begin", "2015-06-01", "--cond2", "5", ""},
       "请输入查询的地图名称 ！！！\n"},
      {{"--base", base_, "--begin", "2015-06-01", "--cond1", "3", "", "--cond2", "2", ""},
       "请输入查询的物品ID ！！！\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, BadUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--base", base_, "--begin", "2015-06-01", "--actions", "17"},  // no entry has code 17
      {"--base", base_, "--begin", "2015-06-01", "--actions", "1,,2"},
      {"--base", base_, "--begin", "2015-06-01", "--actions", "x"},
      {"--base", base_},
      {"--begin", "2015-06-01"},
      {"--base", base_, "--begin", "2015-13-01"},
      {"--base", base_, "--begin", "2015-02-30"},
      {"--base", base_, "--begin", "2015-6-1"},
      {"--base", base_, "--begin", "2015-06-01", "--cond1", "6", "x"},
      {"--base", base_, "--begin", "2015-06-01", "--cond1", "1"},
      {"--base", base_, "--begin", "2015-06-01", "--unknown"},
      {"--base", base_, "--begin", "2015-06-01", "--count", "--export", tmp_ / "out.txt"},
      {"--base", base_, "--begin", "0000-06-01"},  // the calendar has no year 0
      {"--base", base_, "--begin", "2015-06-01", "--end", "0000-12-31"},
#ifndef _WIN32  // Windows arguments are UTF-16: bytes that are no UTF-8 cannot be passed
      {"--base", base_, "--begin", "2015-06-01", "--cond1", "1", "\xD5\xC5"},  // not UTF-8
      {"--base", base_, "--begin", "2015-06-01", "--cond2", "2", "a\xFF"},
      {"--base", base_, "--begin", "2015-06-01", "--cond1", "1", "\xED\xA0\x80"},  // a surrogate
#endif
      {},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: logquery-cli"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, ProgressLineOnlyOnATerminal) {
#ifdef _WIN32
  GTEST_SKIP() << "no script(1) to give the runner a console under wine";
#else
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  // script(1) gives the runner a terminal; its standard output stays a file.
  const std::string out = tmp_ / "tty-out";
  const std::string inner =
      Quote(LOGQUERY_CLI_PATH) + " --base " + Quote(base_) + " --begin 2015-06-01 >" + Quote(out);
  const std::string typescript = tmp_ / "typescript";
  const std::string command =
      "script -qec " + Quote(inner) + " " + Quote(typescript) + " >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string screen = ReadBytes(typescript);
  EXPECT_NE(screen.find("\r\x1b[K"), std::string::npos);  // drawn, then erased
  EXPECT_NE(screen.find("查询已完成 用时:"), std::string::npos);
  EXPECT_EQ(ReadBytes(out), std::string(kRowDay1a) + "\n" + kRowDay1b + "\n");

  // Rows printed on the same terminal as they are found: no progress line among them.
  const std::string onScreen =
      "script -qec " +
      Quote(Quote(LOGQUERY_CLI_PATH) + " --base " + Quote(base_) + " --begin 2015-06-01") + " " +
      Quote(typescript) + " >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(onScreen.c_str()), 0);
  const std::string rowsScreen = ReadBytes(typescript);
  EXPECT_EQ(rowsScreen.find("\x1b[K"), std::string::npos);
  EXPECT_NE(rowsScreen.find("查询已完成 用时:"), std::string::npos);
  EXPECT_NE(rowsScreen.find(kRowDay1b), std::string::npos);

  const CliResult r = Run({"--base", base_, "--begin", "2015-06-01"});
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
#endif
}

TEST_F(CliTest, HelpGoesToStdout) {
  const CliResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("usage: logquery-cli", 0), 0u);
}

}  // namespace
