// The runner on the inputs and faults of a real operator's machine, one table
// row per case: the tree, the arguments, how the child runs (as a non-root
// user, with a memory or file size limit, standard output on a full device),
// and the outcome: exit status, rows printed, the status text or the error.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

constexpr uid_t kNobody = 65534;
// Exit status of a child that could not take the user or limits it was given.
constexpr int kChildSetupFailed = 125;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // ASan reserves more address space than any small limit
#else
constexpr bool kSanitized = false;
#endif

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One log line named `name`.
std::string Line(const std::string& name) {
  std::string line = "t\tt\tt\t4\tmap\t1\t2\t";
  line += name;
  line += "\titem\t5\t0\tx\t2015-06-01 10:00:00\r\n";
  return line;
}

// "n" and the number.
std::string Numbered(int i) {
  std::string name = "n";
  name += std::to_string(i);
  return name;
}

// How the runner's process is started.
struct TChild {
  bool asNobody = false;    // drops to uid 65534 before exec
  rlim_t addressSpace = 0;  // RLIMIT_AS in bytes; 0: none
  rlim_t fileSize = 0;      // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; 0: none
  std::string stdoutPath;   // instead of a file that is read back
};

const TChild kPlain;

struct TResult {
  int status = -1;
  std::string out;
  std::string err;
};

TResult RunCli(const TempDir& tmp, const std::vector<std::string>& args, const TChild& how) {
  // Standard error goes through a pipe, which no file size limit applies to.
  const std::string outPath = how.stdoutPath.empty() ? tmp / "stdout" : how.stdoutPath;
  int errPipe[2];
  if (pipe(errPipe) != 0) return {};
  std::vector<char*> argv{const_cast<char*>(LOGQUERY_CLI_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) _exit(kChildSetupFailed);
    dup2(out, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(errPipe[0]);
    dup2(in, STDIN_FILENO);
    if (how.fileSize) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{how.fileSize, how.fileSize};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildSetupFailed);
    }
    if (how.addressSpace) {
      const rlimit limit{how.addressSpace, how.addressSpace};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(kChildSetupFailed);
    }
    if (how.asNobody && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
        _exit(kChildSetupFailed);
      }
    }
    execv(LOGQUERY_CLI_PATH, argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  TResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
    result.err.append(buffer, static_cast<std::size_t>(n));
  }
  close(errPipe[0]);
  int raw = 0;
  if (child < 0 || waitpid(child, &raw, 0) != child) return result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (how.stdoutPath.empty()) result.out = ReadBytes(outPath);
  return result;
}

std::size_t CountLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool Finished(const std::string& err) {
  return std::regex_match(err, std::regex("查询已完成 用时:[0-9]+毫秒\n"));
}

// A sparse file of `size` bytes: `head`, NULs, then `tail` at its end.
void WriteSparse(const std::string& path, const std::string& head, std::uint64_t size,
                 const std::string& tail) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())),
            static_cast<ssize_t>(tail.size()));
  close(fd);
}

// Random bytes without CR or LF, with a CR LF after every 100th byte: lines
// of arbitrary content whose count is known.
std::string RandomLines(std::size_t lines) {
  std::mt19937 rng(5);
  std::string bytes;
  for (std::size_t i = 0; i < lines; ++i) {
    for (int k = 0; k < 100; ++k) {
      char c;
      do c = static_cast<char>(rng());
      while (c == '\r' || c == '\n');
      bytes += c;
    }
    bytes += "\r\n";
  }
  return bytes;
}

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(fd);  // the socket file stays
}

// A case's tree in `tmp` below "base"; "day" is base/2015-06-01.
struct TCase {
  const char* name;
  std::function<void(const TempDir& tmp)> setup;
  std::vector<std::string> args;  // after --base BASE --begin 2015-06-01
  const TChild* how;
  int status;
  std::size_t rows;
  std::string error;  // in the standard error; empty: the finished status alone
};

class BadInputCliTest : public ::testing::Test {
 protected:
  void RunCase(const TCase& c) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    tmp.MakeDir("base/2015-06-01");
    c.setup(tmp);
    std::vector<std::string> args = {"--base", tmp / "base", "--begin", "2015-06-01"};
    for (const std::string& arg : c.args) {
      // "@/x" stands for the path tmp/x.
      args.push_back(arg.starts_with("@/") ? tmp / arg.substr(2) : arg);
    }
    ASSERT_NE(c.how, nullptr);
    const TResult r = RunCli(tmp, args, *c.how);
    if (r.status == kChildSetupFailed) GTEST_SKIP() << c.name << ": cannot set up the child";
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.how->stdoutPath.empty()) {
      EXPECT_EQ(CountLines(r.out), c.rows);
    }
    if (c.error.empty()) {
      EXPECT_TRUE(Finished(r.err)) << r.err;
    } else {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
  }
};

TEST_F(BadInputCliTest, OddFilesInTheTree) {
  const std::string day = "base/2015-06-01/";
  const TCase cases[] = {
      {"200 MB line without a break, then a line",
       [&](const TempDir& t) {
         WriteSparse(t / (day + "Log-1.txt"), "t\tt\tt\t4\tmap\t1\t2\tlong\titem", 200u << 20,
                     "\r\n" + Line("after"));
       },
       {},
       &kPlain,
       0,
       2,
       ""},
      {"random bytes",
       [&](const TempDir& t) { t.Write(day + "Log-1.txt", RandomLines(5000)); },
       {},
       &kPlain,
       0,
       5000,
       ""},
      {"only NULs: one line",
       [&](const TempDir& t) { t.Write(day + "Log-1.txt", std::string(1 << 20, '\0')); },
       {},
       &kPlain,
       0,
       1,
       ""},
      {"100 000 TABs: one line",
       [&](const TempDir& t) { t.Write(day + "Log-1.txt", std::string(100000, '\t')); },
       {},
       &kPlain,
       0,
       1,
       ""},
      {"FIFO, socket and devices named like logs are skipped without blocking",
       [&](const TempDir& t) {
         t.Write(day + "Log-0.txt", Line("real"));
         ASSERT_EQ(mkfifo((t / (day + "Log-1.txt")).c_str(), 0644), 0);
         MakeSocket(t / (day + "Log-2.txt"));
         std::filesystem::create_symlink("/dev/zero", t / (day + "Log-3.txt"));
         std::filesystem::create_symlink("/dev/null", t / (day + "Log-4.txt"));
         std::filesystem::create_symlink("/dev/urandom", t / (day + "Log-5.txt"));
       },
       {},
       &kPlain,
       0,
       1,
       ""},
      {"broken link and link loop are skipped",
       [&](const TempDir& t) {
         t.Write(day + "Log-0.txt", Line("real"));
         std::filesystem::create_symlink(t / "missing", t / (day + "Log-1.txt"));
         std::filesystem::create_symlink(t / (day + "Log-3.txt"), t / (day + "Log-2.txt"));
         std::filesystem::create_symlink(t / (day + "Log-2.txt"), t / (day + "Log-3.txt"));
       },
       {},
       &kPlain,
       0,
       1,
       ""},
      {"aliased day folders are read under each name; a looping one is skipped",
       [&](const TempDir& t) {
         t.Write(day + "Log-0.txt", Line("real"));
         std::filesystem::create_directory_symlink(t / "base/2015-06-01", t / "base/2015-06-02");
         std::filesystem::create_directory_symlink(t / "base/2015-06-03", t / "base/2015-06-03");
       },
       {"--end", "2015-06-03"},
       &kPlain,
       0,
       2,
       ""},
      {"names with spaces, Chinese, bad bytes and 255 bytes",
       [&](const TempDir& t) {
         t.Write(day + "Log- 1 .txt", Line("space"));
         t.Write(day + "Log-日志.txt", Line("chinese"));
         t.Write(day + "Log-\xff\xfe\xb1.txt", Line("bytes"));
         t.Write(day + "Log-" + std::string(247, 'n') + ".txt", Line("long"));
       },
       {},
       &kPlain,
       0,
       4,
       ""},
      {"a day of 200 000 entries",
       [&](const TempDir& t) {
         const int dir = open((t / day).c_str(), O_RDONLY | O_DIRECTORY);
         ASSERT_GE(dir, 0);
         for (int i = 0; i < 200000; ++i) {
           const std::string name =
               (i % 20000 == 0 ? "Log-" : "other-") + std::to_string(i) + ".txt";
           const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT, 0644);
           ASSERT_GE(fd, 0);
           if (i % 20000 == 0) {
             const std::string line = Line(Numbered(i));
             ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
           }
           close(fd);
         }
         close(dir);
       },
       {},
       &kPlain,
       0,
       10,
       ""},
  };
  for (const TCase& c : cases) RunCase(c);
}

// As a user who may not read them: unreadable files and folders are skipped
// silently, like files that cannot be opened.
TEST_F(BadInputCliTest, UnreadableFilesAndFoldersAsANonRootUser) {
  if (geteuid() == 0 && access("/", X_OK) != 0) GTEST_SKIP() << "no access to /";
  TChild nobody;
  nobody.asNobody = true;
  const TCase cases[] = {
      {"unreadable file",
       [](const TempDir& t) {
         t.Write("base/2015-06-01/Log-0.txt", Line("readable"));
         chmod(t.Write("base/2015-06-01/Log-1.txt", Line("secret")).c_str(), 0);
       },
       {},
       &nobody,
       0,
       1,
       ""},
      {"unreadable day folder",
       [](const TempDir& t) {
         t.Write("base/2015-06-02/Log-0.txt", Line("readable"));
         t.Write("base/2015-06-01/Log-1.txt", Line("secret"));
         chmod((t / "base/2015-06-01").c_str(), 0);
       },
       {"--end", "2015-06-02"},
       &nobody,
       0,
       1,
       ""},
  };
  for (const TCase& c : cases) RunCase(c);
}

// A file larger than the memory the runner may use is read all the same.
TEST_F(BadInputCliTest, AFileLargerThanTheMemoryLimit) {
  if (kSanitized) GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
  std::string file;
  for (int i = 0; i < 1200000; ++i) file += Line(Numbered(i));
  ASSERT_GT(file.size(), std::size_t{64} << 20);
  TChild limited;
  limited.addressSpace = rlim_t{60} << 20;
  // n7777, n77770 to n77779 and n777700 to n777799.
  const TCase c = {"a 64 MB file under a 60 MB address space",
                   [&](const TempDir& t) { t.Write("base/2015-06-01/Log-1.txt", file); },
                   {"--cond1", "1", "n7777"},
                   &limited,
                   0,
                   111,
                   ""};
  RunCase(c);
}

TEST_F(BadInputCliTest, ExportTargetsThatCannotTakeTheExport) {
  const auto oneLog = [](const TempDir& t) { t.Write("base/2015-06-01/Log-1.txt", Line("a")); };
  TChild smallFiles;
  smallFiles.fileSize = 16;
  TChild fullStdout;
  fullStdout.stdoutPath = "/dev/full";
  const TCase cases[] = {
      {"a directory",
       [&](const TempDir& t) {
         oneLog(t);
         t.MakeDir("out");
       },
       {"--export", "@/out"},
       &kPlain,
       1,
       0,
       "Is a directory"},
      {"a missing folder",
       oneLog,
       {"--export", "@/missing/out.txt"},
       &kPlain,
       1,
       0,
       "No such file or directory"},
      {"a full device as standard output",
       oneLog,
       {},
       &fullStdout,
       1,
       0,
       "cannot write to standard output"},
      {"a file that outgrows the space left",
       oneLog,
       {"--export", "@/out.txt"},
       &smallFiles,
       1,
       0,
       "out.txt"},
      {"a missing base folder",
       [](const TempDir& t) { std::filesystem::remove_all(t / "base"); },
       {},
       &kPlain,
       2,
       0,
       "日记目录设置错误！！！"},
      {"a base that is a file",
       [](const TempDir& t) {
         std::filesystem::remove_all(t / "base");
         t.Write("base", Line("a"));
       },
       {},
       &kPlain,
       2,
       0,
       "日记目录设置错误！！！"},
  };
  for (const TCase& c : cases) RunCase(c);
}

// A full disk during the export leaves the former file as it was and no
// temporary beside it.
TEST_F(BadInputCliTest, AFailedExportKeepsTheFormerFile) {
  TempDir tmp;
  std::string log;
  for (int i = 0; i < 100; ++i) log += Line(Numbered(i));
  tmp.Write("base/2015-06-01/Log-1.txt", log);
  const std::string target = tmp.Write("out/export.txt", "former content");
  TChild smallFiles;
  smallFiles.fileSize = 1000;
  const TResult r = RunCli(
      tmp, {"--base", tmp / "base", "--begin", "2015-06-01", "--export", target}, smallFiles);
  if (r.status == kChildSetupFailed) GTEST_SKIP() << "cannot limit the file size";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(target), "former content");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tmp / "out")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"export.txt"});
}

}  // namespace
