/*
 * Checks that exported files hold exactly the bytes of converting each line to the ANSI code page
 * by itself and ending it with CR LF. LineByLine builds that reference, and ReadBytes fetches what
 * WriteExportFile or a TExportWriter wrote. A writer is opened on a path, takes lines or rows, and
 * is read back only after Finish. ErrorOf turns a thrown FileWriteError into its message for the
 * failure cases.
 */
#include "query/export_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_write.h"
#include "query/row_text.h"
#include "support/export_file.h"
#include "support/temp_dir.h"

namespace {

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps CR LF as two bytes on Windows too, where text mode would hide a wrong line
  // end.
  std::ifstream in(FsPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each line converted on its own, then CR LF.
std::string LineByLine(const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const std::u16string& line : lines) bytes += platform::ToAnsi(line) + "\r\n";
  return bytes;
}

// Enough lines for several blocks, with what a conversion of many lines at
// once could get wrong: unpaired surrogates at the ends of lines, pairs,
// characters code page 936 lacks, empty lines.
std::vector<std::u16string> ManyLines() {
  // "\xD800" and "\xDC00" are lone halves, but drawn one after the other they form a valid pair
  // within a line.
  static const std::u16string_view kPieces[] = {
      u"取回物品", u"\t",     u"abc", u"\xD83D\xDE00",        u"\xD800",
      u"\xDC00",   u"\u0E01", u"€",   u"2024-03-01 00:00:00", u"",
      u"\r",       u"?"};
  // With a fixed seed this generator gives the same numbers on every run, so a failure can be
  // repeated.
  std::mt19937 rng(11);
  std::vector<std::u16string> lines;
  for (int i = 0; i < 80000; ++i) {
    std::u16string line;
    const int pieces = static_cast<int>(rng() % 8);
    for (int k = 0; k < pieces; ++k) line += kPieces[rng() % std::size(kPieces)];
    lines.push_back(line);
  }
  return lines;
}

TEST(ExportWriter, SameBytesAsConvertingLineByLine) {
  TempDir tmp;
  const std::vector<std::u16string> lines = ManyLines();
  const std::string expected = LineByLine(lines);
  std::size_t units = 0;
  for (const std::u16string& line : lines) units += line.size() + 2;
  // 3 << 18 is 786432 code units. Should ManyLines shrink below that, the test stops here rather
  // than pass without crossing block borders.
  ASSERT_GT(units, std::size_t{3} << 18);  // several blocks of the writer

  WriteExportFile(tmp / "all.txt", lines);
  EXPECT_EQ(ReadBytes(tmp / "all.txt"), expected);

  TExportWriter writer(tmp / "streamed.txt");
  for (const std::u16string& line : lines) writer.AddLine(line);
  writer.Finish();
  EXPECT_EQ(ReadBytes(tmp / "streamed.txt"), expected);
}

TEST(ExportWriter, RowsAreTheirRowLines) {
  TempDir tmp;
  TLogData a;
  a.nAct = 111;
  a.sMapName = u"比奇";
  a.s11 = u"1->2";
  a.nCount = 5;
  TLogData b;
  b.nAct = -1;
  b.sDate = u"\xD83D\xDE00";
  TExportWriter writer(tmp / "rows.txt");
  writer.AddRow(ViewOf(a));
  writer.AddRow(ViewOf(b));
  writer.Finish();
  // AddRow must match converting RowLine's text, also for a negative action and for a surrogate
  // pair in a field.
  EXPECT_EQ(ReadBytes(tmp / "rows.txt"), LineByLine({RowLine(ViewOf(a)), RowLine(ViewOf(b))}));
}

TEST(ExportWriter, ReplacesAFileAndWritesNothingForNoRows) {
  TempDir tmp;
  const std::string path = tmp.Write("out.txt", "old content");
  TExportWriter writer(path);
  // Finish without rows leaves an empty file: the old content is gone and no line break is
  // written.
  writer.Finish();
  EXPECT_EQ(ReadBytes(path), "");
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::FileWriteError& error) {
    return error.what();
  }
  // This text matches no expected prefix, so an action that does not throw fails the comparison.
  return "(nothing thrown)";
}

TEST(ExportWriter, Errors) {
  TempDir tmp;
  const std::string missing = tmp / "missing/out.txt";
  // rfind with position 0 returns 0 only if the message starts with the prefix; the reason after
  // the colon is not compared. Constructing the writer must already fail, as the folder is
  // missing.
  EXPECT_EQ(
      ErrorOf([&] { TExportWriter writer(missing); }).rfind("无法创建文件“" + missing + "”：", 0),
      0u);
  // A device that takes no bytes: the failure shows when a block is written.
  if (std::ifstream("/dev/full").good()) {
    // Opening the device succeeds, so the message must be the one for writing, not the one for
    // creating.
    const std::string message = ErrorOf([] {
      TExportWriter writer("/dev/full");
      writer.AddLine(u"x");
      writer.Finish();
    });
    EXPECT_EQ(message.rfind("无法写入文件“/dev/full”：", 0), 0u) << message;
  }
}

}  // namespace
