/*
 * Writes a file by filling a temporary beside the target and putting it in the target's place on
 * Close, so an existing file keeps its content until then. The order is Create, Write as often as
 * needed, then Close; destroying the writer earlier drops the temporary. Standard output goes
 * through the same Write but has no temporary, and its handle is not closed.
 */
#include "platform/file_write.h"

#include <atomic>

#include "platform/file_identity.h"
#include "platform/file_write_system.h"

namespace platform {
namespace {

constexpr const char* kCannotCreate = "无法创建文件";
constexpr const char* kCannotWrite = "无法写入文件";
constexpr const char* kNotRegular = "不是普通文件";

[[noreturn]] void Fail(const char* what, const NativePath& path, const std::string& reason) {
  // The path goes through its text form so that what() stays valid UTF-8.
  throw FileWriteError(std::string(what) + "“" + ToUtf8(PathToText(path)) + "”：" + reason);
}

[[noreturn]] void Fail(const char* what, const NativePath& path, int error) {
  Fail(what, path, file_system::Reason(error));
}

// A name in `folder` for the temporary: hidden, and with an extension no log
// file has, so that neither a query nor a listing takes it for a log.
NativePath TemporaryName(const NativePath& folder, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  // With the counter at 5, attempts 0, 1 and 2 give 5, 7 and 9. The process number keeps programs
  // running side by side apart.
  const unsigned serial = counter.fetch_add(1) + attempt;
  return folder / NativePath(".export-" + std::to_string(file_system::ProcessNumber()) + "-" +
                             std::to_string(serial) + ".tmp");
}

}  // namespace

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() {
  if (handle_ != file_system::kNoHandle && ownsHandle_) file_system::Close(handle_);
  handle_ = file_system::kNoHandle;
  // Removed after the handle is closed, since Windows may refuse to delete an open file. path_ is
  // kept for the message in FailWrite.
  if (!temp_.Empty()) file_system::Remove(temp_);
  temp_ = NativePath();
}

void FileWriter::Create(const NativePath& path) {
  Discard();
  path_ = path;
  // A link at path survives: what it ends at is replaced.
  target_ = FinalLinkTarget(path);
  const FileStatus status = StatusOf(target_);
  if (status.kind == FileKind::Directory) Fail(kCannotCreate, path, file_system::kIsDirectory);
  if (status.kind == FileKind::Other) Fail(kCannotWrite, path, kNotRegular);
  const bool replacing = status.kind == FileKind::Regular;
  // The same folder as the target, so that replacing it needs no move between file systems.
  const NativePath folder = target_.Folder();
  constexpr unsigned kAttempts = 100;
  int error = 0;
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    NativePath temp = TemporaryName(folder, attempt);
    error = file_system::CreateNew(temp, replacing ? &target_ : nullptr, handle_);
    if (error == 0) {
      temp_ = std::move(temp);
      ownsHandle_ = true;
      return;
    }
    // When no such name exists, a clash was not the cause and another name would not help.
    if (StatusOf(temp).kind == FileKind::Missing) break;  // not a name clash
  }
  // Leaves Discard nothing to close, whatever the failed CreateNew put there.
  handle_ = file_system::kNoHandle;
  Fail(kCannotCreate, path, error);
}

void FileWriter::OpenStandardOutput() {
  Discard();
  handle_ = file_system::StandardOutput();
  ownsHandle_ = false;
  path_ = NativePath("-");
}

void FileWriter::FailWrite(int error) {
  Discard();
  Fail(kCannotWrite, path_, error);
}

void FileWriter::Write(std::string_view bytes) {
  if (handle_ == file_system::kNoHandle) Fail(kCannotWrite, path_, "closed");
  if (const int error = file_system::WriteAll(handle_, bytes.data(), bytes.size())) {
    FailWrite(error);
  }
}

void FileWriter::Close() {
  if (handle_ == file_system::kNoHandle) return;
  const file_system::Handle handle = handle_;
  // Cleared first, so that Discard, called by FailWrite, does not close it a second time.
  handle_ = file_system::kNoHandle;
  if (!ownsHandle_) return;
  // Some file systems report a failed write only at close, so this must succeed before the target
  // is replaced.
  if (const int error = file_system::Close(handle)) FailWrite(error);
  if (const int error = file_system::Replace(temp_, target_)) FailWrite(error);
  temp_ = NativePath();
}

}  // namespace platform
