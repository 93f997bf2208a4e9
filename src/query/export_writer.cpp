/*
 * Gathers converted lines in lines_ and writes them to the file in blocks. Each way of adding a
 * line ends in EndLine, which writes once kBlockBytes is reached. Finish comes last: it writes the
 * remainder and closes the file.
 */
#include "query/export_writer.h"

#include "platform/code_page.h"
#include "query/row_text.h"

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 19;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

TExportWriter::TExportWriter(const platform::NativePath& path) { file_.Create(path); }

void TExportWriter::AddRow(const TLogDataView& rec) {
  text_.clear();
  AppendRowLine(rec, text_);
  AddConverted();
}

void TExportWriter::AddRow(const TLogDataList& list, std::size_t i) {
  lines_.AppendAnsi(list, i, kLineEnd);
  EndLine();
}

void TExportWriter::AddLogLine(std::string_view line) {
  lines_.AppendLineAnsi(line, kLineEnd);
  EndLine();
}

void TExportWriter::AddLine(std::u16string_view line) {
  text_.assign(line);
  AddConverted();
}

void TExportWriter::AddConverted() {
  bytes_.clear();
  platform::AppendToAnsi(text_, bytes_);
  bytes_.append(kLineEnd);
  lines_.AppendBytes(bytes_);
  EndLine();
}

void TExportWriter::EndLine() {
  // Tested after whole lines, so no line is split between writes and a block may run past
  // kBlockBytes by part of its last line.
  if (lines_.Bytes().size() < kBlockBytes) return;
  file_.Write(lines_.Bytes());
  lines_.Clear();
}

void TExportWriter::Finish() {
  if (!lines_.Bytes().empty()) file_.Write(lines_.Bytes());
  lines_.Clear();
  file_.Close();
}
