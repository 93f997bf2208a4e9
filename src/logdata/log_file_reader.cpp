#include "logdata/log_file_reader.h"

#include <cstring>
#include <string_view>

#include "logdata/stop_flag.h"
#include "platform/directory.h"

void LoadLinesFromMap(TLineList& lines, const TMapStream& stream) {
  const char* pos = static_cast<const char*>(stream.Memory());
  if (pos == nullptr || stream.Size() <= 0) return;
  const char* const end = pos + stream.Size();

  // The next LF at or after pos (end when none is left), found once per LF so
  // that data without LF bytes is still scanned only once.
  const char* nextLf = nullptr;
  while (pos < end) {
    if (g_boStopQuery) return;
    if (nextLf == nullptr || nextLf < pos) {
      const void* lf = std::memchr(pos, '\n', static_cast<std::size_t>(end - pos));
      nextLf = lf ? static_cast<const char*>(lf) : end;
    }
    const void* cr = std::memchr(pos, '\r', static_cast<std::size_t>(nextLf - pos));
    const char* lineEnd = cr ? static_cast<const char*>(cr) : nextLf;
    if (lineEnd == pos) return;  // an empty line ends the reading
    lines.AppendAnsi(std::string_view(pos, static_cast<std::size_t>(lineEnd - pos)));
    if (lineEnd == end) return;
    if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') {
      pos = lineEnd + 2;
    } else {
      pos = lineEnd + 1;
    }
  }
}

void LoadLogFile(const platform::NativePath& path, TLineList& lines) {
  if (!platform::FileExists(path)) return;
  TMapStream stream;
  if (stream.LoadFromFile(path)) LoadLinesFromMap(lines, stream);
}
