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

}  // namespace

void WriteWholeFile(const NativePath& path, std::string_view bytes) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(kCannotCreate, path, errno);

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(fd, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      Fail(kCannotWrite, path, error);
    }
    if (written == 0) {
      close(fd);
      Fail(kCannotWrite, path, ENOSPC);
    }
    p += written;
    left -= static_cast<std::size_t>(written);
  }
  // A delayed write error (full disk, network file system) shows only here.
  if (close(fd) != 0 && errno != EINTR) Fail(kCannotWrite, path, errno);
}

}  // namespace platform
