// A log that another process holds open for writing (today's, while the game
// server appends to it) is read, and the writer goes on undisturbed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/file_chunks.h"
#include "platform/file_contents.h"
#include "support/file_writer_handle.h"
#include "support/temp_dir.h"

namespace {

std::string ReadByChunks(const std::string& path) {
  platform::FileChunks chunks(4);
  std::string bytes;
  if (!chunks.Open(platform::NativePath(path))) return "(not opened)";
  std::string_view view;
  while (chunks.Next(view)) bytes += view;
  return bytes;
}

std::string ReadWhole(const std::string& path) {
  platform::FileContents contents;
  if (!contents.Load(platform::NativePath(path))) return "(not opened)";
  return std::string(contents.Data(), static_cast<std::size_t>(contents.Size()));
}

TEST(FileHeldForWriting, IsReadAndTheWriterGoesOn) {
  TempDir dir;
  const std::string path = dir.Write("2015-06-01/Log-1.txt", "A\r\nB\r\n");
  WriterHandle writer(path);
  ASSERT_TRUE(writer.IsOpen());

  EXPECT_EQ(ReadByChunks(path), "A\r\nB\r\n");
  EXPECT_EQ(ReadWhole(path), "A\r\nB\r\n");
  platform::FileChunks held;
  ASSERT_TRUE(held.Open(platform::NativePath(path)));  // still open while the writer appends

  EXPECT_TRUE(writer.WriteAt("C\r\n", 6));
  EXPECT_EQ(ReadByChunks(path), "A\r\nB\r\nC\r\n");
  EXPECT_EQ(ReadWhole(path), "A\r\nB\r\nC\r\n");
  EXPECT_TRUE(writer.Truncate(3));
  EXPECT_EQ(ReadByChunks(path), "A\r\n");
}

}  // namespace
