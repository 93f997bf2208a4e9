#pragma once
// An export file of given lines, written as the export writes rows.

#include <string>
#include <vector>

#include "platform/native_path.h"
#include "query/export_writer.h"

inline void WriteExportFile(const platform::NativePath& path,
                            const std::vector<std::u16string>& lines) {
  TExportWriter writer(path);
  for (const std::u16string& line : lines) writer.AddLine(line);
  writer.Finish();
}
