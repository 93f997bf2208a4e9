/*
 * Drives FileWriter against real files in a temporary folder and reads the outcome back from disk.
 * The helpers split the work: WriteWholeFile runs Create, Write and Close, MessageOf turns the
 * FileWriteError of such a run into text, and ReadBack and Names show what the folder holds
 * afterwards. The tests expect new content to take the target's place as a whole, with the old
 * content still there after a failed or abandoned write and no temporary left. Targets that are no
 * regular file are refused with a message naming the path.
 */
#include "platform/file_write.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/native_path.h"
#include "platform/system_error_text.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using platform::FileWriteError;
using platform::FileWriter;

// The order matters: until Close the target keeps its old content. An exception from one of the
// calls passes to the caller, and the unwinding destroys the unclosed writer.
void WriteWholeFile(const platform::NativePath& path, std::string_view bytes) {
  FileWriter writer;
  writer.Create(path);
  writer.Write(bytes);
  writer.Close();
}

// Binary mode keeps CR LF as two bytes on Windows too. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string ReadBack(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in `dir`, to see that no temporary is left behind.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(Utf8Path(entry.path().filename()));
  }
  // The directory iterator gives entries in no set order, so sorting lets callers compare whole
  // lists or use an index.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWriter, CreatesAndReplaces) {
  TempDir dir;
  const auto path = dir / "导出.txt";
  // The explicit length carries the string past its NUL; built from the bare literal it would end
  // after the first five bytes.
  WriteWholeFile(path, std::string("a\tb\r\n\0\xB1\xC8\r\n", 9));
  EXPECT_EQ(ReadBack(path), std::string("a\tb\r\n\0\xB1\xC8\r\n", 9));
  WriteWholeFile(path, "x");  // a shorter content replaces it entirely
  EXPECT_EQ(ReadBack(path), "x");
  WriteWholeFile(path, "");
  // An empty read-back alone would not tell an empty file from a missing one.
  EXPECT_TRUE(std::filesystem::exists(FsPath(path)));
  EXPECT_EQ(ReadBack(path), "");

  std::string large(3 << 20, 'z');
  WriteWholeFile(path, large);
  EXPECT_EQ(ReadBack(path), large);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"导出.txt"});
}

TEST(FileWriter, ReplacesWhatALinkNamesAndKeepsTheMode) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX modes and links; Windows keeps no mode bits";
#else
  TempDir dir;
  const auto real = dir.Write("real.txt", "old");
  chmod(real.c_str(), 0640);
  // The link's target is relative, so it resolves from the link's own folder, not from the test's
  // working directory.
  std::filesystem::create_symlink("real.txt", dir / "link.txt");
  WriteWholeFile(dir / "link.txt", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadBack(real), "new");
  struct stat st;
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions to compare.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
}

TEST(FileWriter, TheOldFileStaysUntilEveryByteIsWritten) {
  TempDir dir;
  const auto path = dir.Write("out.txt", "old content");
  {
    // The inner scope ends the writer's life without Close, so the checks after it see what the
    // destructor leaves.
    FileWriter writer;
    writer.Create(path);
    writer.Write("half");
    EXPECT_EQ(ReadBack(path), "old content");
    // The temporary beside it: hidden, and with no log file's extension.
    const std::vector<std::string> names = Names(dir.Path());
    // Stops the test before names[0] is read from a list of another size. The temporary comes
    // first in the sorted names because '.' sorts before the 'o' of out.txt.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with(".export-") && names[0].ends_with(".tmp")) << names[0];
  }  // never closed: given up
  EXPECT_EQ(ReadBack(path), "old content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.txt"});
}

TEST(FileWriter, AFailedWriteLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to make a write fail";
#else
  TempDir dir;
  const auto path = dir.Write("out.txt", "old content");
  // A file size limit makes the write fail as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 10000 bytes
  // written below exceed 4096, and with SIGXFSZ ignored the write returns an error where the
  // signal would otherwise end the process.
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string message;
  try {
    WriteWholeFile(path, std::string(10000, 'x'));
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  // The limit holds for the whole process, so it is lifted before the checks and the tests that
  // follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  // rfind with position 0 can match at the start only, which makes this a prefix test; the
  // system's reason after the colon is left open.
  EXPECT_EQ(message.rfind("无法写入文件“" + path + "”：", 0), 0u) << message;
  EXPECT_EQ(ReadBack(path), "old content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.txt"});
#endif
}

std::string MessageOf(const std::string& path) {
  try {
    WriteWholeFile(path, "data");
  } catch (const FileWriteError& error) {
    return error.what();
  }
  // A marker no expected message equals, so a write that wrongly succeeds fails the comparison.
  return "(nothing thrown)";
}

TEST(FileWriter, FileThatCannotBeCreated) {
  TempDir dir;
  const auto file = dir.Write("plain", "keep");
  const auto folder = dir.MakeDir("folder");
  // Three ways creation fails: the parent folder is missing, the parent is a regular file, and the
  // target itself is a folder.
  struct Case {
    std::string path, reason;
  } cases[] = {
#ifdef _WIN32
      {dir / "missing-folder/out.txt", platform::SystemErrorText(ERROR_PATH_NOT_FOUND)},
      {file + "\\out.txt", platform::SystemErrorText(ERROR_PATH_NOT_FOUND)},
      {folder, platform::SystemErrorText(ERROR_ACCESS_DENIED)},
#else
      {dir / "missing-folder/out.txt", "No such file or directory"},
      {file + "/out.txt", "Not a directory"},
      {folder, "Is a directory"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(c.path), "无法创建文件“" + c.path + "”：" + c.reason);
  }
  EXPECT_EQ(ReadBack(file), "keep");
}

// Only a regular file or a new name is a target: a FIFO nobody reads would
// block for ever, a device or socket is no file to replace.
TEST(FileWriter, RefusesWhatIsNoRegularFileAtOnce) {
#ifdef _WIN32
  // No FIFOs or sockets in folders: devices and a named pipe with its server.
  const WaitingPipe pipe("logquery-write-test");
  ASSERT_TRUE(pipe.IsOpen());
  for (const std::string& path : {std::string("NUL"), std::string("COM1"), pipe.Path()}) {
    EXPECT_EQ(MessageOf(path), "无法写入文件“" + path + "”：不是普通文件");
  }
#else
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = dir / "sock";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds; the zeroed address then supplies the
  // terminating NUL.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the socket's name in the folder, so it must succeed before the path
  // can serve as a case.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink(fifo, dir / "to-fifo.txt");
  for (const std::string& path :
       {fifo, socketPath, dir / "to-fifo.txt", std::string("/dev/null")}) {
    EXPECT_EQ(MessageOf(path), "无法写入文件“" + path + "”：不是普通文件");
  }
  close(fd);
  // Neither the direct write nor the one through the link may have replaced the FIFO.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
#endif
}

TEST(FileWriter, FullDeviceIsRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/full on Windows; devices are refused above";
#else
  // The refusal is for the kind of file, not for the lack of space a write to this device would
  // report.
  EXPECT_EQ(MessageOf("/dev/full"), "无法写入文件“/dev/full”：不是普通文件");
#endif
}

TEST(FileWriter, MessageStaysUtf8ForAnyPathBytes) {
  TempDir dir;
  const std::string sep(1, platform::kPathSeparator);
  // Code page 936 bytes, no such folder.
  const std::string path = Utf8Path(dir.Path()) + sep + "\xB1\xC8" + sep + "x.txt";
#ifdef _WIN32
  const std::string reason = platform::SystemErrorText(ERROR_PATH_NOT_FOUND);
#else
  const std::string reason = "No such file or directory";
#endif
  EXPECT_EQ(MessageOf(path),
            "无法创建文件“" + platform::ToUtf8(platform::PathToText(path)) + "”：" + reason);
  // Neither 0xB1 nor 0xC8 forms valid UTF-8 here, so each becomes its own U+FFFD, the bytes EF BF
  // BD, while the rest of the path stays readable.
  EXPECT_NE(MessageOf(path).find("\xEF\xBF\xBD\xEF\xBF\xBD" + sep + "x.txt"), std::string::npos);
}

}  // namespace
