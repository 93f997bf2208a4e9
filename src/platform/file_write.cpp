#include "platform/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// The system's reason for `error`, whichever strerror_r variant the C library has.
[[maybe_unused]] std::string ReasonText(int result, const char* buffer) {
  return result == 0 ? buffer : "error";
}
[[maybe_unused]] std::string ReasonText(const char* text, const char*) { return text; }

std::string Reason(int error) {
  char buffer[256] = {};
  return ReasonText(strerror_r(error, buffer, sizeof buffer), buffer);
}

[[noreturn]] void Fail(const char* what, const NativePath& path, int error) {
  // The path goes through its text form so that what() stays valid UTF-8.
  throw FileWriteError(std::string(what) + "“" + ToUtf8(PathToText(path)) + "”：" + Reason(error));
}

constexpr const char* kCannotCreate = "无法创建文件";
constexpr const char* kCannotWrite = "无法写入文件";

// Writes every byte; 0 on success, else the error number.
int WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t written = write(fd, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    p += written;
    left -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

void WriteWholeFile(const NativePath& path, std::string_view bytes) {
  FileWriter writer;
  writer.Create(path);
  writer.Write(bytes);
  writer.Close();
}

FileWriter::~FileWriter() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
}

void FileWriter::Create(const NativePath& path) {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  path_ = path;
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(kCannotCreate, path, errno);
  fd_ = fd;
  ownsFd_ = true;
}

void FileWriter::OpenStandardOutput() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = STDOUT_FILENO;
  ownsFd_ = false;
  path_.assign(1, '-');
}

void FileWriter::FailWrite(int error) {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  Fail(kCannotWrite, path_, error);
}

void FileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) FailWrite(EBADF);
  if (const int error = WriteAll(fd_, bytes.data(), bytes.size())) FailWrite(error);
}

void FileWriter::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (!ownsFd_) return;
  // A delayed write error (full disk, network file system) shows only here.
  if (close(fd) != 0 && errno != EINTR) Fail(kCannotWrite, path_, errno);
}

}  // namespace platform
