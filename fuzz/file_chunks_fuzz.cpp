// The chunk reader over arbitrary file contents, with a small chunk size and
// the file cut shorter between two chunks: the chunks put together are the
// file's bytes (a prefix of them once cut), each chunk ends right after a line
// break or at the end, a CR LF is never split, the padding after each chunk
// is readable, and a chunk is only longer than the chunk size while a line is.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "platform/file_chunks.h"

// The padding after each chunk is read into it, so that reading it is not left out.
unsigned g_paddingSum = 0;

namespace {

// One file for the whole process, rewritten for each input and removed from
// its folder at once: it is named by its descriptor. In TMPDIR, else in
// /dev/shm (memory; truncating a file on disk may wait for the disk), else in
// /tmp.
int FileDescriptor() {
  static const int fd = [] {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string dir = tmpdir ? tmpdir : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = dir + "/lq-chunks-XXXXXX";
    const int made = mkstemp(tmpl.data());
    if (made < 0) fuzz::Fail("cannot make the temporary file");
    unlink(tmpl.c_str());
    return made;
  }();
  return fd;
}

std::string FilePath() { return "/proc/self/fd/" + std::to_string(FileDescriptor()); }

void WriteFile(std::string_view bytes) {
  if (ftruncate(FileDescriptor(), 0) != 0) fuzz::Fail("cannot empty the temporary file");
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = pwrite(FileDescriptor(), bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(done));
    if (n <= 0) fuzz::Fail("cannot write the temporary file");
    done += static_cast<std::size_t>(n);
  }
}

std::size_t LongestLine(std::string_view data) {
  std::size_t longest = 0, length = 0;
  for (const char c : data) {
    ++length;
    if (c == '\n' || c == '\r') {
      longest = std::max(longest, length);
      length = 0;
    }
  }
  return std::max(longest, length) + 1;  // a CR LF's LF
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::TInput input(bytes, size);
  const std::size_t chunkSize = 1 + input.Byte() % 48;
  const std::uint8_t cutAfter = input.Byte();  // chunks read before the cut; 0: no cut
  const std::uint8_t cutTo = input.Byte();
  const std::string_view data = input.Rest();
  WriteFile(data);

  platform::FileChunks chunks(chunkSize);
  fuzz::Check(chunks.Open(platform::NativePath(FilePath())), "the file does not open");
  std::string joined;
  std::size_t views = 0;
  std::size_t cutSize = data.size();
  const std::size_t bound = std::max(chunkSize, 2 * LongestLine(data));
  std::string_view view;
  while (chunks.Next(view)) {
    fuzz::Check(!view.empty(), "an empty chunk");
    fuzz::Check(view.size() <= bound, "a chunk beyond the chunk size and the longest line");
    for (std::size_t i = 0; i < platform::FileChunks::kPadding; ++i) {
      g_paddingSum += static_cast<unsigned char>(view.data()[view.size() + i]);
    }
    joined += view;
    const char last = view.back();
    const bool atBreak = last == '\n' || last == '\r';
    if (!atBreak) {
      fuzz::Check(joined.size() >= cutSize || joined.size() == data.size(),
                  "a chunk ends inside a line before the end");
    }
    if (last == '\r' && joined.size() < std::min(cutSize, data.size())) {
      fuzz::Check(data[joined.size()] != '\n', "a CR LF split between chunks");
    }
    if (++views == cutAfter && cutSize == data.size()) {
      cutSize = std::min<std::size_t>(cutTo, data.size());
      if (ftruncate(FileDescriptor(), static_cast<off_t>(cutSize)) != 0) fuzz::Fail("truncate");
    }
  }
  fuzz::Check(data.substr(0, joined.size()) == joined, "the chunks are not the file's bytes");
  if (cutSize == data.size()) {
    fuzz::Check(joined.size() == data.size(), "bytes of the file were not read");
  } else {
    fuzz::Check(joined.size() >= std::min(cutSize, data.size()), "bytes before the cut lost");
  }
  return 0;
}
