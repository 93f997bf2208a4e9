#include "platform/file_chunks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_error_text.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using platform::Directory;
using platform::FileChunks;
using platform::FileReadError;

// Every view of the file, checked against the reading contract as it comes.
std::vector<std::string> Views(FileChunks& chunks, const std::string& file) {
  std::vector<std::string> views;
  std::string_view view;
  std::size_t at = 0;
  while (chunks.Next(view)) {
    EXPECT_FALSE(view.empty());
    const bool last = at + view.size() == file.size();
    const char end = view.back();
    if (!last) {
      EXPECT_TRUE(end == '\n' || end == '\r') << "a view ends inside a line at " << at;
      EXPECT_FALSE(end == '\r' && file[at + view.size()] == '\n') << "CR LF split at " << at;
    }
    // The padding is readable; after the last view it is zero.
    for (std::size_t k = 0; k < FileChunks::kPadding; ++k) {
      const char padding = view.data()[view.size() + k];
      if (last) {
        EXPECT_EQ(padding, '\0');
      }
    }
    views.emplace_back(view);
    at += view.size();
  }
  return views;
}

std::string Joined(const std::vector<std::string>& views) {
  std::string all;
  for (const std::string& v : views) all += v;
  return all;
}

TEST(FileChunks, EveryChunkSizeGivesTheFileInWholeLines) {
  TempDir dir;
  const std::string files[] = {
      "A\r\nB\r\nC",
      "A\rB\nC\r\n\r\nD",  // an empty line inside
      "one\r",             // a CR as the last byte
      "\r\n\r\r\n\n\r",    // breaks only
      "short\r\na line longer than most chunks here\r\nx\r",
      std::string("nul\0inside\n", 11),
  };
  for (const std::string& file : files) {
    const auto path = dir.Write("f.txt", file);
    for (std::size_t chunk = 1; chunk <= file.size() + 1; ++chunk) {
      SCOPED_TRACE("chunk " + std::to_string(chunk) + " of " + file);
      FileChunks chunks(chunk);
      ASSERT_TRUE(chunks.Open(path));
      EXPECT_EQ(Joined(Views(chunks, file)), file);
    }
  }
}

TEST(FileChunks, ViewsHoldWholeLinesUpToTheChunkSize) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 2000; ++i) file += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  const auto path = dir.Write("f.txt", file);
  FileChunks chunks(1000);
  ASSERT_TRUE(chunks.Open(path));
  const std::vector<std::string> views = Views(chunks, file);
  EXPECT_EQ(Joined(views), file);
  EXPECT_GT(views.size(), file.size() / 1000);
  for (const std::string& v : views) EXPECT_LE(v.size(), 1000u);
}

TEST(FileChunks, ALineLongerThanTheChunkComesWhole) {
  TempDir dir;
  const std::string longLine(10000, 'x');
  const std::string file = "a\n" + longLine + "\r\nb";
  const auto path = dir.Write("f.txt", file);
  FileChunks chunks(64);
  ASSERT_TRUE(chunks.Open(path));
  const std::vector<std::string> views = Views(chunks, file);
  EXPECT_EQ(Joined(views), file);
  bool whole = false;
  for (const std::string& v : views)
    whole = whole || v.find(longLine + "\r\n") != std::string::npos;
  EXPECT_TRUE(whole);
}

TEST(FileChunks, ReusedForTheNextFile) {
  TempDir dir;
  const auto first = dir.Write("1.txt", std::string(300, 'a') + "\n");
  const auto second = dir.Write("2.txt", "b\nc");
  FileChunks chunks(16);
  ASSERT_TRUE(chunks.Open(first));
  std::string_view view;
  ASSERT_TRUE(chunks.Next(view));  // left unfinished
  ASSERT_TRUE(chunks.Open(second));
  EXPECT_EQ(Joined(Views(chunks, "b\nc")), "b\nc");
}

TEST(FileChunks, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const auto fifo = dir / "fifo";
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);
  const bool links = MakeSymlink(dir / "nowhere", dir / "dangling");
  std::vector<std::string> paths = {dir / "missing", dir.MakeDir("folder"), fifo, std::string()};
  if (links) paths.push_back(dir / "dangling");
#ifdef _WIN32
  // Devices; a named pipe's server waiting for a client.
  const WaitingPipe pipe("logquery-chunks-test");
  ASSERT_TRUE(pipe.IsOpen());
  paths.insert(paths.end(), {"NUL", "COM1", "CON", pipe.Path()});
#else
  paths.push_back("/dev/null");
#endif
  FileChunks chunks;
  for (const std::string& path : paths) {
    EXPECT_FALSE(chunks.Open(path)) << path;
  }
  std::string_view view;
  EXPECT_FALSE(chunks.Next(view));
  ASSERT_TRUE(chunks.Open(dir.Write("empty.txt", "")));  // an empty file is read: nothing
  EXPECT_FALSE(chunks.Next(view));
}

TEST(FileChunks, AReadErrorNamesTheFileAndTheReason) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 100; ++i) file += "line\r\n";
  const auto path = dir.Write("Log-1.txt", file);
  const struct {
    std::uint64_t failAt;
    std::size_t viewsBefore;
  } cases[] = {{0, 0}, {200, 1}};
  for (const auto& c : cases) {
    FileChunks chunks(128);
    ASSERT_TRUE(chunks.Open(path));
    platform::SetReadFailureForTesting(c.failAt, EIO);
    std::string_view view;
    std::size_t views = 0;
    try {
      while (chunks.Next(view)) ++views;
      ADD_FAILURE() << "no error";
    } catch (const FileReadError& e) {
      EXPECT_EQ(std::string(e.what()),
                "无法读取文件“" + path + "”：" + platform::SystemErrorText(EIO));
    }
    platform::SetReadFailureForTesting(0, 0);
    EXPECT_EQ(views, c.viewsBefore) << c.failAt;
  }
}

TEST(FileChunks, FileCutBetweenChunksEndsTheFileEarly) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 1000; ++i) file += "0123456789\n";
  const auto path = dir.Write("f.txt", file);
  FileChunks chunks(100);
  ASSERT_TRUE(chunks.Open(path));
  std::string_view view;
  ASSERT_TRUE(chunks.Next(view));
  std::string read(view);
  std::filesystem::resize_file(FsPath(path), 505);
  while (chunks.Next(view)) read += view;
  EXPECT_EQ(read, file.substr(0, 505));
}

// Another thread cuts the file at a random place while it is read: never a
// fault, never more bytes than the file had, and what comes is the file's
// bytes, or zeros where a read raced the cut.
TEST(FileChunks, FileCutWhileRead) {
  TempDir dir;
  std::string original;
  for (int i = 0; original.size() < (std::size_t{1} << 20); ++i) {
    original += "line " + std::to_string(i) + "\r\n";
  }
  const auto path = dir / "cut.txt";
  std::mt19937 rng(11);
  for (int round = 0; round < 50; ++round) {
    std::remove(path.c_str());
    dir.Write("cut.txt", original);
    const std::size_t cutAt = rng() % original.size();
    FileChunks chunks(std::size_t{64} << 10);
    ASSERT_TRUE(chunks.Open(path));
    std::thread cutter([&] { std::filesystem::resize_file(FsPath(path), cutAt); });
    std::string read;
    std::string_view view;
    while (chunks.Next(view)) read += view;
    cutter.join();
    ASSERT_LE(read.size(), original.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
      if (read[k] != original[k] && (k < cutAt || read[k] != '\0')) {
        FAIL() << "byte " << k << " changed, cut at " << cutAt;
      }
    }
  }
}

TEST(FileChunks, OpensRelativeToAnOpenFolder) {
  TempDir dir;
  dir.Write("day/Log-1.txt", "x\r\n");
  Directory day;
  ASSERT_TRUE(day.Open(dir / "day"));
  FileChunks chunks;
  ASSERT_TRUE(chunks.Open(day, "Log-1.txt"));
  EXPECT_EQ(Joined(Views(chunks, "x\r\n")), "x\r\n");
  EXPECT_FALSE(chunks.Open(day, "missing.txt"));
  EXPECT_FALSE(chunks.Open(Directory(), "Log-1.txt"));
}

// A folder path beyond the system's limit for one path (4096 bytes on Linux),
// made one step at a time; its file still opens relative to the folder.
TEST(FileChunks, OpensInAFolderWhosePathIsTooLongToName) {
#ifdef _WIN32
  // Beyond MAX_PATH (260): Windows takes such paths in the \\?\ form, which the
  // platform layer uses, so the deep file opens by its path too. (Under wine
  // the Linux limit still holds: 1000 units stay below it.)
  TempDir dir;
  const std::string step(100, 'd');
  constexpr int kSteps = 10;
  std::string path = Utf8Path(dir.Path());
  for (int i = 0; i < kSteps; ++i) {
    path += "\\" + step;
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + FsPath(path).wstring()).c_str(), nullptr)) << i;
  }
  const HANDLE file =
      CreateFileW((L"\\\\?\\" + FsPath(path + "\\Log-1.txt").wstring()).c_str(), GENERIC_WRITE, 0,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "deep\r\n", 6, &written, nullptr));
  CloseHandle(file);
  ASSERT_GT(path.size(), std::size_t{MAX_PATH} * 3);

  FileChunks chunks;
  ASSERT_TRUE(chunks.Open(path + "\\Log-1.txt"));
  EXPECT_EQ(Joined(Views(chunks, "deep\r\n")), "deep\r\n");
  Directory folder;
  ASSERT_TRUE(folder.Open(path));
  ASSERT_TRUE(chunks.Open(folder, "Log-1.txt"));
  EXPECT_EQ(Joined(Views(chunks, "deep\r\n")), "deep\r\n");
  // TempDir's removal goes through std::filesystem, which these paths defeat.
  for (int i = 0; i < kSteps; ++i) {
    if (i == 0) DeleteFileW((L"\\\\?\\" + FsPath(path + "\\Log-1.txt").wstring()).c_str());
    RemoveDirectoryW((L"\\\\?\\" + FsPath(path).wstring()).c_str());
    path.resize(path.size() - step.size() - 1);
  }
#else
  TempDir dir;
  const std::string step(200, 'd');
  int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string path = dir.Path().string();
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(mkdirat(fd, step.c_str(), 0700), 0);
    const int next = openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    path += "/" + step;
  }
  const int file = openat(fd, "Log-1.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "deep\r\n", 6), 6);
  close(file);
  ASSERT_GT(path.size(), 4096u);

  // The folder is reached from its parent's descriptor as the run does.
  FileChunks chunks;
  EXPECT_FALSE(chunks.Open(path + "/Log-1.txt"));
  Directory folder;
  ASSERT_TRUE(folder.Open("/proc/self/fd/" + std::to_string(fd)));
  close(fd);
  ASSERT_TRUE(chunks.Open(folder, "Log-1.txt"));
  EXPECT_EQ(Joined(Views(chunks, "deep\r\n")), "deep\r\n");
#endif
}

// A file far larger than the memory the process may use is read through.
TEST(FileChunks, MemoryStaysBoundedForALargeFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#elif defined(_WIN32)
  GTEST_SKIP()
      << "no fork and no address space limit on Windows; the same reader is checked on Linux";
#else
  TempDir dir;
  const auto path = dir / "large.txt";
  constexpr off_t kSize = off_t{1} << 30;
  constexpr off_t kLineEvery = off_t{1} << 20;
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: a line break every MiB, holes (zeros) between them.
    for (off_t at = kLineEvery - 1; at < kSize; at += kLineEvery) {
      ASSERT_EQ(pwrite(fd, "\n", 1, at), 1);
    }
    close(fd);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for what the process holds now and 200 MiB more, far below the file.
    std::size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{200} << 20);
    const rlimit rl{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
    // The limit bites: the whole file would not fit.
    char* whole = new (std::nothrow) char[kSize];
    if (whole) _exit(7);
    try {
      FileChunks chunks;
      if (!chunks.Open(path)) _exit(4);
      std::string_view view;
      std::uint64_t total = 0;
      while (chunks.Next(view)) total += view.size();
      _exit(total == static_cast<std::uint64_t>(kSize) ? 0 : 5);
    } catch (...) {
      _exit(6);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
