/*
 * Loads a whole log file and appends its decoded lines to the caller's list, stopping between
 * lines on request.
 */
#include "logdata/log_file_reader.h"

#include <string_view>

#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"
#include "platform/directory.h"

void LoadLinesFromMap(TLineList& lines, const TMapStream& stream) {
  const char* data = static_cast<const char*>(stream.Memory());
  if (data == nullptr || stream.Size() <= 0) return;
  TRawLines raw(data, static_cast<std::size_t>(stream.Size()));
  std::string_view line;
  while (!raw.AtEnd()) {
    // Lines appended before the stop stay in the list, so it may hold only part of the file.
    if (g_boStopQuery) return;
    raw.Next(line);
    lines.AppendAnsi(line);
  }
}

void LoadLogFile(const platform::NativePath& path, TLineList& lines) {
  if (!platform::FileExists(path)) return;
  TMapStream stream;
  if (stream.LoadFromFile(path)) LoadLinesFromMap(lines, stream);
}
