#include "platform/file_contents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "support/file_writer_handle.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using platform::FileContents;

std::string_view View(const FileContents& contents) {
  return {contents.Data(), static_cast<std::size_t>(contents.Size())};
}

// The zero bytes that must follow the data.
bool PaddedWithZeros(const FileContents& contents) {
  for (int i = 0; i < 16; ++i)
    if (contents.Data()[contents.Size() + i] != 0) return false;
  return true;
}

TEST(FileContents, LoadsAWholeFile) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 251 + 1);
  const auto path = dir.Write("big.txt", bytes);

  FileContents contents;
  ASSERT_TRUE(contents.Load(path));
  EXPECT_TRUE(contents.Loaded());
  EXPECT_EQ(contents.Size(), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(View(contents), bytes);
  EXPECT_TRUE(PaddedWithZeros(contents));
}

TEST(FileContents, ReloadReplacesTheFormerContent) {
  TempDir dir;
  const auto longer = dir.Write("a.txt", std::string(4096, 'a'));
  const auto shorter = dir.Write("b.txt", "bbb");
  const auto missing = dir / "none.txt";

  FileContents contents;
  ASSERT_TRUE(contents.Load(longer));
  ASSERT_TRUE(contents.Load(shorter));  // reuses the larger buffer
  EXPECT_EQ(View(contents), "bbb");
  EXPECT_TRUE(PaddedWithZeros(contents));
  ASSERT_TRUE(contents.Load(longer));
  EXPECT_EQ(View(contents), std::string(4096, 'a'));

  EXPECT_FALSE(contents.Load(missing));
  EXPECT_FALSE(contents.Loaded());
  EXPECT_EQ(contents.Data(), nullptr);
  EXPECT_EQ(contents.Size(), 0);

  ASSERT_TRUE(contents.Load(shorter));
  contents.Release();
  EXPECT_FALSE(contents.Loaded());
  EXPECT_EQ(contents.Size(), 0);
}

TEST(FileContents, RefusesWhatIsNoNonEmptyRegularFile) {
  TempDir dir;
  const auto empty = dir.Write("empty.txt", "");
  const auto folder = dir.MakeDir("folder");
  const auto fifo = dir / "fifo";
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);  // no writer: a blocking open would hang
  const auto dangling = dir / "dangling";
  const auto linkToFolder = dir / "link-to-folder";
  const bool links =
      MakeSymlink(dir / "nowhere", dangling) && MakeSymlink(folder, linkToFolder, true);

  std::vector<std::string> paths = {empty, folder, fifo, dir / "missing.txt", ""};
  if (links) paths.insert(paths.end(), {dangling, linkToFolder});
#ifdef _WIN32
  // Devices; a named pipe's server waiting for a client.
  const WaitingPipe pipe("logquery-contents-test");
  ASSERT_TRUE(pipe.IsOpen());
  paths.insert(paths.end(), {"NUL", "\\\\.\\NUL", "COM1", "CON", pipe.Path()});
#else
  paths.insert(paths.end(), {"/dev/null", "/dev/zero"});
#endif
  for (const auto& path : paths) {
    FileContents contents;
    EXPECT_FALSE(contents.Load(path)) << path;
    EXPECT_FALSE(contents.Loaded()) << path;
    EXPECT_EQ(contents.Size(), 0) << path;
  }
  if (!links) GTEST_SKIP() << "no link cases: this system makes no symbolic links for us";
}

TEST(FileContents, FollowsLinksToFiles) {
  SKIP_WITHOUT_SYMLINKS();
  TempDir dir;
  const auto file = dir.Write("real.txt", "line\r\n");
  const auto link = dir / "link.txt";
  std::filesystem::create_symlink(file, link);
  FileContents contents;
  ASSERT_TRUE(contents.Load(link));
  EXPECT_EQ(View(contents), "line\r\n");
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

// What a load of a file that another process cuts short may give: never more
// than the original, the first `intact` bytes (below every cut) unchanged, and
// past them the original's bytes or zeros. Linux lets a read that races a
// truncate copy pages that the truncate has just emptied, so zeros are the
// kernel's and no fault of the reader; a mapping would raise SIGBUS instead.
::testing::AssertionResult ConsistentWith(const FileContents& contents, const std::string& original,
                                          std::size_t intact) {
  const auto size = static_cast<std::size_t>(contents.Size());
  if (size > original.size()) return ::testing::AssertionFailure() << "grew to " << size;
  if (!PaddedWithZeros(contents)) return ::testing::AssertionFailure() << "no zero padding";
  constexpr std::size_t kBlock = 4096;
  for (std::size_t start = 0; start < size; start += kBlock) {
    const std::size_t length = std::min(kBlock, size - start);
    if (std::memcmp(contents.Data() + start, original.data() + start, length) == 0) continue;
    for (std::size_t k = start; k < start + length; ++k) {
      const char c = contents.Data()[k];
      if (c != original[k] && (k < intact || c != 0))
        return ::testing::AssertionFailure() << "byte " << k << " of " << size << " changed";
    }
  }
  return ::testing::AssertionSuccess();
}

// Another thread cuts the file once while it is being loaded.
TEST(FileContents, FileCutWhileLoaded) {
  TempDir dir;
  const std::string original = Pattern(std::size_t{4} << 20);
  const auto path = dir / "cut.txt";

  std::atomic<int> round{0}, cutDone{0};
  std::atomic<std::size_t> cutAt{0};
  std::atomic<bool> stop{false};
  std::thread cutter([&] {
    for (int seen = 0; !stop.load();) {
      const int r = round.load();
      if (r == seen) continue;
      seen = r;
      for (std::size_t spin = cutAt.load() % 200000; spin > 0; --spin)
        std::atomic_signal_fence(std::memory_order_seq_cst);
      std::error_code ignored;
      std::filesystem::resize_file(FsPath(path), cutAt.load(), ignored);
      cutDone = r;
    }
  });

  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> cut(0, original.size() - 1);
  FileContents contents;
  int loaded = 0;
  for (int r = 1; r <= 200; ++r) {
    std::remove(path.c_str());  // a fresh file each round: no hole left by an earlier cut
    dir.Write("cut.txt", original);
    const std::size_t length = cut(rng);
    cutAt = length;
    round = r;
    const bool ok = contents.Load(path);
    while (cutDone.load() != r) std::this_thread::yield();
    if (!ok) continue;  // cut to nothing before the open
    ++loaded;
    EXPECT_TRUE(ConsistentWith(contents, original, length)) << "cut at " << length;
  }
  stop = true;
  cutter.join();
  EXPECT_GT(loaded, 0);
}

// A writer keeps cutting the file anywhere and restoring it while it is loaded
// over and over.
TEST(FileContents, FileRewrittenWhileLoaded) {
  TempDir dir;
  const std::string original = Pattern(std::size_t{1} << 20);
  const auto path = dir.Write("shrinking.txt", original);

  std::atomic<bool> done{false};
  std::atomic<bool> writerFailed{false};
  std::thread writer([&] {
    WriterHandle file(path);
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> cut(0, original.size() - 1);
    while (file.IsOpen() && !done.load()) {
      const std::size_t length = cut(rng);
      if (!file.Truncate(length) ||
          !file.WriteAt(std::string_view(original).substr(length), length)) {
        writerFailed = true;
        break;
      }
    }
    if (!file.IsOpen()) writerFailed = true;
  });

  FileContents contents;
  int loaded = 0;
  bool consistent = true;
  for (int i = 0; i < 300 && consistent; ++i) {
    if (!contents.Load(path)) continue;  // caught at length 0
    ++loaded;
    consistent = ConsistentWith(contents, original, 0);
    EXPECT_TRUE(ConsistentWith(contents, original, 0));
  }
  done = true;
  writer.join();
  EXPECT_FALSE(writerFailed);
  EXPECT_GT(loaded, 0);
}

TEST(FileContents, ReadsOnlyUpToTheSizeAtOpening) {
  TempDir dir;
  const auto path = dir.Write("grows.txt", "first");
  FileContents contents;
  ASSERT_TRUE(contents.Load(path));
  dir.Write("grows.txt", "first and more");
  EXPECT_EQ(View(contents), "first");  // the copy does not follow the file
  ASSERT_TRUE(contents.Load(path));
  EXPECT_EQ(View(contents), "first and more");
}

}  // namespace
