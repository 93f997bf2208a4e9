#pragma once
// An export file written as the rows come: each row line ended by CR LF, in
// code page 936 ("?" for what it lacks), written block by block, so an export
// of any size holds only one block in memory. The bytes are those of
// converting each line on its own.

#include <cstddef>
#include <string>
#include <string_view>

#include "logdata/log_record.h"
#include "platform/file_write.h"
#include "platform/native_path.h"
#include "query/log_data_list.h"
#include "query/row_text_bytes.h"

class TExportWriter {
 public:
  // Starts creating or replacing the file (see platform::FileWriter). Throws
  // platform::FileWriteError.
  explicit TExportWriter(const platform::NativePath& path);

  // Appends RowLine(rec) and CR LF.
  void AddRow(const TLogDataView& rec);
  // Appends the line of row i of `list` and CR LF.
  void AddRow(const TLogDataList& list, std::size_t i);
  // Appends `line` and CR LF.
  void AddLine(std::u16string_view line);
  // Appends the row of an accepted log line (see TRowLineWriter::AppendLineAnsi)
  // and CR LF.
  void AddLogLine(std::string_view line);
  // Writes what is left and puts the file in place. Throws
  // platform::FileWriteError; without it the file replaced stays as it was.
  void Finish();

 private:
  void AddConverted();
  void EndLine();

  platform::FileWriter file_;
  TRowLineWriter lines_;  // whole lines not yet written
  std::u16string text_;
  std::string bytes_;
};
