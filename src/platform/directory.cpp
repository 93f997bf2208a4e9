/*
 * Moves a folder handle between owners and lists a folder by path through a temporary Directory.
 */
#include "platform/directory.h"

#include <utility>

namespace platform {

Directory::~Directory() { Close(); }

Directory::Directory(Directory&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, kNoHandle)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    // The handle held so far must be released before it is overwritten below.
    Close();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

std::vector<DirEntry> ListDirectory(const NativePath& dir) {
  Directory folder;
  if (!folder.Open(dir)) return {};
  return folder.List();
}

}  // namespace platform
