#include "platform/file_write.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/native_path.h"
#include "support/temp_dir.h"

namespace {

using platform::FileWriteError;
using platform::WriteWholeFile;

std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteWholeFile, CreatesAndReplaces) {
  TempDir dir;
  const auto path = dir / "导出.txt";
  WriteWholeFile(path, std::string("a\tb\r\n\0\xB1\xC8\r\n", 9));
  EXPECT_EQ(ReadBack(path), std::string("a\tb\r\n\0\xB1\xC8\r\n", 9));
  WriteWholeFile(path, "x");  // a shorter content replaces it entirely
  EXPECT_EQ(ReadBack(path), "x");
  WriteWholeFile(path, "");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ReadBack(path), "");

  std::string large(3 << 20, 'z');
  WriteWholeFile(path, large);
  EXPECT_EQ(ReadBack(path), large);
}

std::string MessageOf(const std::string& path) {
  try {
    WriteWholeFile(path, "data");
  } catch (const FileWriteError& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

TEST(WriteWholeFile, FileThatCannotBeCreated) {
  TempDir dir;
  const auto file = dir.Write("plain", "keep");
  const auto folder = dir.MakeDir("folder");
  struct Case {
    std::string path, reason;
  } cases[] = {
      {dir / "missing-folder/out.txt", "No such file or directory"},
      {file + "/out.txt", "Not a directory"},
      {folder, "Is a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(c.path), "无法创建文件“" + c.path + "”：" + c.reason);
  }
  EXPECT_EQ(ReadBack(file), "keep");
}

TEST(WriteWholeFile, FailedWrite) {
  EXPECT_EQ(MessageOf("/dev/full"), "无法写入文件“/dev/full”：No space left on device");
}

TEST(WriteWholeFile, MessageStaysUtf8ForAnyPathBytes) {
  TempDir dir;
  const std::string path = dir / "\xB1\xC8/x.txt";  // code page 936 bytes, no such folder
  EXPECT_EQ(MessageOf(path), "无法创建文件“" + platform::ToUtf8(platform::PathToText(path)) +
                                 "”：No such file or directory");
  EXPECT_NE(MessageOf(path).find("\xEF\xBF\xBD\xEF\xBF\xBD/x.txt"), std::string::npos);
}

}  // namespace
