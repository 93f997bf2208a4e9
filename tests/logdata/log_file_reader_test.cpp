/*
 * Checks how a log file becomes a list of lines, and the stream that holds the file's bytes.
 * LoadLogFile is run on real files in a temporary directory, and its lines are compared after
 * decoding from GBK to UTF-16. It appends to the list it is given, adds nothing when the file
 * cannot be read or the stop flag is set, and ends at the first empty line. The TMapStream tests
 * cover loading, replacing and failing to load a file, and the limits on its stored position.
 */
#include "logdata/log_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/map_stream.h"
#include "logdata/text_utils.h"
#include "logdata_test_support.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

using namespace std::literals;

namespace {

// Copies each line into a string of its own, so that whole lists can be compared and printed by
// the test macros.
std::vector<std::u16string> ToVector(const TLineList& lines) {
  std::vector<std::u16string> result;
  for (std::size_t i = 0; i < lines.Count(); ++i) result.emplace_back(lines[i]);
  return result;
}

class LogFileReaderTest : public LogDataTest {
 protected:
  // Each call writes a new file, Log-1.txt, Log-2.txt and so on, and fills a fresh list, so cases
  // in one test cannot affect each other.
  std::vector<std::u16string> ReadBytes(std::string_view bytes) {
    const std::string path = dir_.Write("Log-" + std::to_string(++files_) + ".txt", bytes);
    TLineList lines;
    LoadLogFile(path, lines);
    return ToVector(lines);
  }

  TempDir dir_;
  int files_ = 0;
};

struct SplitCase {
  const char* name;
  // A view with its own length, because some cases hold NUL bytes; those use the sv suffix, as a
  // bare literal would end at the first NUL.
  std::string_view bytes;
  std::vector<std::u16string> lines;
};

// CR, LF and CR LF each count as one break, and an empty line ends the reading. In "A\n\rB" the LF
// closes A and the CR then closes an empty line, so B is never loaded. A line of spaces or a lone
// NUL is not empty and is kept.
TEST_F(LogFileReaderTest, SplitsBytesIntoLines) {
  const SplitCase cases[] = {
      {"CR LF", "A\r\nB\r\n", {u"A", u"B"}},
      {"LF", "A\nB", {u"A", u"B"}},
      {"CR", "A\rB", {u"A", u"B"}},
      {"mixed breaks", "A\r\nB\nC\rD", {u"A", u"B", u"C", u"D"}},
      {"longer lines", "first line\r\nsecond\r\nthird", {u"first line", u"second", u"third"}},
      {"LF CR ends", "A\n\rB", {u"A"}},
      {"CR LF CR LF ends", "A\r\n\r\nB", {u"A"}},
      {"CR CR ends", "A\r\rB", {u"A"}},
      {"LF LF ends", "A\n\nB", {u"A"}},
      {"first byte CR", "\rA", {}},
      {"first byte LF", "\nA\nB", {}},
      {"last line without break", "A\nBC", {u"A", u"BC"}},
      {"trailing CR", "A\nBC\r", {u"A", u"BC"}},
      {"only a CR", "\r", {}},
      {"single line", "line", {u"line"}},
      {"spaces-only line kept", "   \nB", {u"   ", u"B"}},
      {"tabs kept", "\ta\tb\t\r\nc", {u"\ta\tb\t", u"c"}},
      {"NUL kept", "A\0B\nC"sv, {u"A\0B"s, u"C"}},
      {"NUL line", "\0\n\0"sv, {u"\0"s, u"\0"s}},
      {"GBK", "\xB1\xC8\xC6\xE6\xB3\xC7\t5\r\n\xD5\xC5\xC8\xFD", {u"比奇城\t5", u"张三"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBytes(c.bytes), c.lines);
  }
}

// Every line ends in a lone CR, the last one too, which must not add a 2001st line.
TEST_F(LogFileReaderTest, ManyCrOnlyLines) {
  std::string bytes;
  std::vector<std::u16string> expected;
  for (int i = 0; i < 2000; ++i) {
    bytes += "line " + std::to_string(i) + "\r";
    expected.push_back(u"line " + IntToText(i));
  }
  EXPECT_EQ(ReadBytes(bytes), expected);
}

TEST_F(LogFileReaderTest, AppendsAfterTheLinesAlreadyHeld) {
  TLineList lines;
  lines.Append(u"earlier");
  // The last line of a.txt has no break, yet B and C must stay separate lines when the next file
  // is appended.
  LoadLogFile(dir_.Write("a.txt", "A\r\nB"), lines);
  LoadLogFile(dir_.Write("b.txt", "C"), lines);
  EXPECT_EQ(ToVector(lines), (std::vector<std::u16string>{u"earlier", u"A", u"B", u"C"}));
}

TEST_F(LogFileReaderTest, StopFlagSetBeforeTheCallAppendsNothing) {
  const std::string path = dir_.Write("a.txt", "A\r\nB\r\n");
  TLineList lines;
  lines.Append(u"earlier");
  // The flag is a global that this test leaves set, so it has to be cleared before another test in
  // the process loads a file.
  g_boStopQuery = true;
  LoadLogFile(path, lines);
  EXPECT_EQ(ToVector(lines), std::vector<std::u16string>{u"earlier"});
}

TEST_F(LogFileReaderTest, MissingDirectoryEmptyAndSpecialFilesGiveNoLines) {
  const std::string fifo = dir_ / "fifo.txt";
  // Creation must succeed exactly where the platform has FIFOs, so one check serves every system.
  ASSERT_EQ(MakeFifo(fifo), kHasFifos);
  const std::string paths[] = {
      dir_ / "missing.txt",
      dir_.MakeDir("folder.txt"),
      dir_.Write("empty.txt", ""),
      fifo,  // must not block (Windows has none: missing there)
#ifdef _WIN32
      "NUL",  // devices
      "COM1",
#endif
      "",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TLineList lines;
    lines.Append(u"kept");
    LoadLogFile(path, lines);
    EXPECT_EQ(ToVector(lines), std::vector<std::u16string>{u"kept"});
  }
}

TEST_F(LogFileReaderTest, FollowsLinks) {
  SKIP_WITHOUT_SYMLINKS();
  const std::string target = dir_.Write("target.txt", "A\nB");
  const std::string link = dir_ / "link.txt";
  ASSERT_TRUE(MakeSymlink(target, link));
  TLineList lines;
  LoadLogFile(link, lines);
  EXPECT_EQ(ToVector(lines), (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(LogFileReaderTest, LoadLinesFromMapOfAnEmptyStreamAppendsNothing) {
  TMapStream stream;
  TLineList lines;
  // The stream was never loaded, so its memory is null and its size 0; the loader has to cope with
  // both.
  LoadLinesFromMap(lines, stream);
  EXPECT_TRUE(lines.Empty());
}

class MapStreamTest : public LogDataTest {
 protected:
  // The view copies nothing and is valid only until the stream loads again or is destroyed.
  static std::string_view Bytes(const TMapStream& s) {
    return {static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size())};
  }
  TempDir dir_;
};

TEST_F(MapStreamTest, StartsHoldingNothing) {
  TMapStream stream;
  EXPECT_EQ(stream.Memory(), nullptr);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.PositionX(), 0);
  EXPECT_TRUE(stream.FileName().Empty());
}

TEST_F(MapStreamTest, SecondLoadReplacesTheFirstFile) {
  const std::string first = dir_.Write("first.txt", "first file");
  const std::string second = dir_.Write("second.txt", "2nd");
  TMapStream stream;
  ASSERT_TRUE(stream.LoadFromFile(first));
  EXPECT_EQ(Bytes(stream), "first file");
  EXPECT_EQ(stream.FileName(), first);
  // Position 4 fits the first file but lies beyond the 3 bytes of the second, so the next load has
  // to put it back to 0.
  stream.SetPositionX(4);

  ASSERT_TRUE(stream.LoadFromFile(second));
  EXPECT_EQ(Bytes(stream), "2nd");
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.PositionX(), 0);
  EXPECT_EQ(stream.FileName(), second);
}

// A failed load still drops the file held before, and FileName then gives the path that failed. An
// empty file counts as a failure.
TEST_F(MapStreamTest, FailedLoadHoldsNothingButKeepsTheName) {
  const std::string good = dir_.Write("good.txt", "content");
  const std::string failing[] = {dir_ / "missing.txt", dir_.MakeDir("folder"),
                                 dir_.Write("empty.txt", "")};
  for (const std::string& path : failing) {
    SCOPED_TRACE(path);
    TMapStream stream;
    ASSERT_TRUE(stream.LoadFromFile(good));
    EXPECT_FALSE(stream.LoadFromFile(path));
    EXPECT_EQ(stream.Memory(), nullptr);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.FileName(), path);
    // A later load works again.
    ASSERT_TRUE(stream.LoadFromFile(good));
    EXPECT_EQ(Bytes(stream), "content");
  }
}

TEST_F(MapStreamTest, PositionIsStoredOnlyWhenNotBeyondTheSize) {
  TMapStream stream;
  ASSERT_TRUE(stream.LoadFromFile(dir_.Write("ten.txt", "0123456789")));
  struct Step {
    std::int64_t assigned;
    std::int64_t after;
  };
  // Only the upper end is checked: 10 equals the size and is stored, 11 is ignored and leaves 10,
  // and -3 is stored. 1LL << 40 must be compared in 64 bits, since cut to 32 bits it would be 0
  // and replace the -3.
  const Step steps[] = {{5, 5}, {10, 10}, {11, 10}, {0, 0}, {-3, -3}, {1LL << 40, -3}, {9, 9}};
  for (const Step& s : steps) {
    stream.SetPositionX(s.assigned);
    EXPECT_EQ(stream.PositionX(), s.after) << s.assigned;
  }
  // SetSize leaves the size of a loaded file as it was.
  stream.SetSize(100);
  EXPECT_EQ(stream.Size(), 10);

  // With size 0 the same rule refuses 1 and stores -1.
  TMapStream empty;
  empty.SetPositionX(1);
  EXPECT_EQ(empty.PositionX(), 0);
  empty.SetPositionX(-1);
  EXPECT_EQ(empty.PositionX(), -1);
}

}  // namespace
