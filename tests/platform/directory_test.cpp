/*
 * Checks the folder functions against real entries made in a fresh temporary folder for each test.
 * The first tests take paths: what a listing returns and in which order, and whether a path counts
 * as a folder or a file once links are followed. The last test opens a folder object, opens a
 * second one relative to it, and asks the same questions by bare name. Symbolic links and FIFOs
 * may not be available, so expectations are adjusted to what the system could create, and a test
 * that lost its link cases reports itself skipped only after its other checks have run.
 */
#include "platform/directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using platform::DirectoryExists;
using platform::FileExists;
using platform::ListDirectory;

// Turns the entries into plain pairs in the order they came, so one comparison checks names, flags
// and sorting together.
std::vector<std::pair<std::string, bool>> Listing(const std::string& dir) {
  std::vector<std::pair<std::string, bool>> result;
  for (const auto& entry : ListDirectory(dir))
    result.emplace_back(entry.name.Bytes(), entry.isDirectory);
  return result;
}

TEST(ListDirectory, SortedByBytesWithFoldersAndLinksFlagged) {
  TempDir dir;
  dir.Write("b-Log-1.txt", "x");
  dir.Write("B-Log-2.TXT", "x");
  dir.Write("a", "x");
  dir.Write("\xE6\xAF\x94.txt", "x");  // a byte above 0x7F sorts after ASCII
  dir.Write(".hidden", "x");
  dir.Write("sub/inner-Log-.txt", "x");
  dir.MakeDir("empty-dir");
  const bool links = SymlinksAvailable();
  if (links) {
    ASSERT_TRUE(MakeSymlink(dir / "sub", dir / "link-to-dir", true));
    ASSERT_TRUE(MakeSymlink(dir / "a", dir / "link-to-file"));
    // The target is never created, so the link itself must still be listed, flagged as no folder.
    ASSERT_TRUE(MakeSymlink(dir / "nowhere", dir / "dangling"));
  }

  // Bytes compare as unsigned and case is not folded: '.' is 0x2E, 'B' 0x42, 'a' 0x61 and the last
  // name starts with 0xE6. Compared as signed char, 0xE6 would be -26 and come first.
  std::vector<std::pair<std::string, bool>> expected = {
      {".hidden", false},          {"B-Log-2.TXT", false},  {"a", false},
      {"b-Log-1.txt", false},      {"dangling", false},     {"empty-dir", true},
      {"link-to-dir", true},       {"link-to-file", false}, {"sub", true},
      {"\xE6\xAF\x94.txt", false},
  };
  if (!links) {
    // Drops the three link entries, leaving seven of the ten; the others keep their order.
    std::erase_if(expected, [](const auto& e) {
      return e.first == "dangling" || e.first.starts_with("link-");
    });
  }
  EXPECT_EQ(Listing(Utf8Path(dir.Path())), expected);
  // Subfolders are not descended into; a trailing separator changes nothing.
  EXPECT_EQ(Listing(Utf8Path(dir.Path()) + kSep), expected);
  if (!links) GTEST_SKIP() << "listed without the links: this system makes none for us";
}

TEST(ListDirectory, NothingToEnumerate) {
  TempDir dir;
  const auto file = dir.Write("file.txt", "x");
  const auto fifo = dir / "fifo";
  // Where the system has no FIFOs the path is simply missing, and the listing below must be empty
  // either way.
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);
  EXPECT_TRUE(ListDirectory(dir.MakeDir("empty")).empty());  // "." and ".." are never listed
  EXPECT_TRUE(ListDirectory(dir / "missing").empty());
  EXPECT_TRUE(ListDirectory(file).empty());
  EXPECT_TRUE(ListDirectory(fifo).empty());
  EXPECT_TRUE(ListDirectory("").empty());
#ifdef _WIN32
  EXPECT_TRUE(ListDirectory("NUL").empty());  // a device
#endif
}

TEST(Existence, FilesAndDirectoriesWithLinksFollowed) {
  TempDir dir;
  const auto file = dir.Write("file.txt", "x");
  const auto empty = dir.Write("empty.txt", "");
  const auto folder = dir.MakeDir("folder");
  const auto fifo = dir / "fifo";
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);
  const bool links = SymlinksAvailable();
  if (links) {
    ASSERT_TRUE(MakeSymlink(file, dir / "link-file"));
    ASSERT_TRUE(MakeSymlink(folder, dir / "link-folder", true));
    ASSERT_TRUE(MakeSymlink(dir / "nowhere", dir / "dangling"));
  }

  struct Case {
    std::string path;
    bool isDirectory, isFile;
  };
  std::vector<Case> cases = {
      {file, false, true},
      {empty, false, true},
      {fifo, false, kHasFifos},  // a FIFO exists and is no directory; Windows has none
      {folder, true, false},
      {folder + kSep, true, false},
      {dir / "missing", false, false},
      {file + kSep, false, false},  // a file is no folder to look into
      {"", false, false},
  };
  // Existence is that of the target, so the dangling link counts as neither file nor folder.
  if (links) {
    cases.insert(cases.end(), {{dir / "link-file", false, true},
                               {dir / "link-folder", true, false},
                               {dir / "dangling", false, false}});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryExists(c.path), c.isDirectory) << c.path;
    EXPECT_EQ(FileExists(c.path), c.isFile) << c.path;
  }
  if (!links) GTEST_SKIP() << "no link cases: this system makes no symbolic links for us";
}

}  // namespace

namespace {

TEST(Directory, OpensListsAndTestsRelativeToItself) {
  TempDir dir;
  dir.Write("base/day/Log-1.txt", "x");
  dir.MakeDir("base/day/sub");
  const bool links = MakeSymlink(dir / "base/day/Log-1.txt", dir / "base/day/link");
  const auto fifo = dir / "base/fifo";
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);

  platform::Directory base;
  ASSERT_TRUE(base.Open(dir / "base"));
  platform::Directory day;
  ASSERT_TRUE(day.Open(base, "day"));
  // The path of a folder opened by name is its parent's path with that name added, compared in
  // native form.
  EXPECT_EQ(day.Path(), platform::NativePath(dir / "base/day"));
  // The file and the subfolder, plus the link if it could be made.
  EXPECT_EQ(day.List().size(), links ? 3u : 2u);

  const struct {
    const char* name;
    bool isFile, isDirectory;
  } cases[] = {
      {"Log-1.txt", true, false}, {"link", links, false}, {"sub", false, true},
      {"missing", false, false},  {"", false, false},
  };
  // The empty name does not stand for the opened folder itself, so both answers are false.
  for (const auto& c : cases) {
    EXPECT_EQ(day.FileExists(c.name), c.isFile) << c.name;
    EXPECT_EQ(day.DirectoryExists(c.name), c.isDirectory) << c.name;
  }
  EXPECT_EQ(base.FileExists("fifo"), kHasFifos);
  platform::Directory other;
  EXPECT_FALSE(other.Open(base, "fifo"));  // no folder, and no wait
  EXPECT_FALSE(other.Open(base, "missing"));
  // A parent that was never opened makes the call fail, even for a name that exists under base.
  EXPECT_FALSE(other.Open(platform::Directory(), "day"));
  // After three failed opens the object is still closed, and listing it gives nothing.
  EXPECT_FALSE(other.IsOpen());
  EXPECT_TRUE(other.List().empty());

  // The open folder passes to the new object, which must still resolve names; day is read
  // afterwards on purpose.
  platform::Directory moved = std::move(day);
  EXPECT_TRUE(moved.FileExists("Log-1.txt"));
  EXPECT_FALSE(day.IsOpen());  // a moved-from folder holds nothing
  if (!links) GTEST_SKIP() << "no link case: this system makes no symbolic links for us";
}

}  // namespace
