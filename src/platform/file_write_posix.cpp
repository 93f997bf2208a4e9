/*
 * Carries out file writes on POSIX descriptors. A descriptor travels as a Handle from CreateNew or
 * StandardOutput through WriteAll to Close, and Replace then renames the finished file over its
 * target. These steps return 0 or the errno value itself, so later calls cannot overwrite it
 * before Reason turns it into text.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_write_system.h"

namespace platform::file_system {
namespace {

// The system's reason for `error`, whichever strerror_r variant the C library has.
[[maybe_unused]] std::string ReasonText(int result, const char* buffer) {
  return result == 0 ? buffer : "error";
}
// The GNU strerror_r returns the text and may leave the buffer unused, so the pointer counts; the
// return type picks the overload.
[[maybe_unused]] std::string ReasonText(const char* text, const char*) { return text; }

int WaitWritable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

const int kIsDirectory = EISDIR;

int CreateNew(const NativePath& path, const NativePath* modelFile, Handle& handle) {
  int fd;
  do {
    // O_EXCL makes an existing name, even a dangling link, fail with EEXIST.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat model;
  // The umask has already narrowed 0666, so the mode is set again: a 0664 model under umask 022
  // would otherwise give 0644.
  if (modelFile && stat(modelFile->c_str(), &model) == 0) fchmod(fd, model.st_mode & 07777);
  handle = fd;
  return 0;
}

int WriteAll(Handle handle, const char* bytes, std::size_t count) {
  const int fd = static_cast<int>(handle);
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (const int error = WaitWritable(fd)) return error;
        continue;
      }
      return errno;
    }
    // Retrying after a zero count could loop forever.
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

int Close(Handle handle) {
  // A delayed write error (full disk, network file system) shows only here.
  if (close(static_cast<int>(handle)) != 0 && errno != EINTR) return errno;
  return 0;
}

int Replace(const NativePath& from, const NativePath& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void Remove(const NativePath& path) { unlink(path.c_str()); }

Handle StandardOutput() { return STDOUT_FILENO; }

std::uint32_t ProcessNumber() { return static_cast<std::uint32_t>(getpid()); }

std::string Reason(int error) {
  char buffer[256] = {};
  return ReasonText(strerror_r(error, buffer, sizeof buffer), buffer);
}

}  // namespace platform::file_system
