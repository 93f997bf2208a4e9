// lq-measure: runs one command with its standard output (and optionally its
// standard error) sent to files, and prints "SECONDS PEAK_RSS_KB EXIT_STATUS":
// the wall time from fork to exit, the child's peak resident set (wait4), and
// its exit status (128 + signal when it was killed).
//
// The output file is written over in place and cut to what the command wrote
// after it exits, so that a run repeated into the same file reuses its pages:
// on a virtual machine that hands freed memory back to its host, fresh pages
// of a file in memory cost a fault in the host as well.
//
//   lq-measure [--stdout FILE] [--stderr FILE] -- COMMAND [ARG...]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

int Usage() {
  std::fputs("usage: lq-measure [--stdout FILE] [--stderr FILE] -- COMMAND [ARG...]\n", stderr);
  return 2;
}

bool Redirect(const char* path, int fd) {
  if (path == nullptr) return true;
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0 || dup2(file, fd) < 0) return false;
  close(file);
  return true;
}

// The output file, opened without cutting it; -1 when none is given.
int OpenOutput(const char* path) {
  if (path == nullptr) return -1;
  return open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

int main(int argc, char** argv) {
  const char* outPath = nullptr;
  const char* errPath = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return Usage();
    if (arg == "--stdout") {
      outPath = argv[++i];
    } else if (arg == "--stderr") {
      errPath = argv[++i];
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();

  const int out = OpenOutput(outPath);
  if (outPath != nullptr && out < 0) {
    std::fprintf(stderr, "lq-measure: cannot open %s: %s\n", outPath, std::strerror(errno));
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("lq-measure: fork");
    return 1;
  }
  if (child == 0) {
    if ((out >= 0 && dup2(out, STDOUT_FILENO) < 0) || !Redirect(errPath, STDERR_FILENO)) _exit(126);
    execvp(argv[i], argv + i);
    std::fprintf(stderr, "lq-measure: cannot run %s: %s\n", argv[i], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("lq-measure: wait4");
      return 1;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The command's writes moved the offset it shares with `out`.
  struct stat outStat {};
  if (out >= 0 && fstat(out, &outStat) == 0 && S_ISREG(outStat.st_mode)) {
    const off_t written = lseek(out, 0, SEEK_CUR);
    if (written < 0 || ftruncate(out, written) != 0) {
      std::perror("lq-measure: cutting the output");
      return 1;
    }
  }
  if (out >= 0) close(out);
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %ld %d\n", seconds, usage.ru_maxrss, exitStatus);
  return 0;
}
