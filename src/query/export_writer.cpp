#include "query/export_writer.h"

#include "platform/code_page.h"
#include "query/row_text.h"

namespace {
constexpr std::size_t kBlockUnits = std::size_t{1} << 18;
}

TExportWriter::TExportWriter(const platform::NativePath& path) {
  file_.Create(path);
  text_.reserve(kBlockUnits + 1024);
}

void TExportWriter::AddRow(const TLogDataView& rec) {
  AppendRowLine(rec, text_);
  EndLine();
}

void TExportWriter::AddLine(std::u16string_view line) {
  text_.append(line);
  EndLine();
}

// A block always ends with a line: no character is split between two
// conversions, and converting lines together gives the bytes of converting
// them one by one (CR and LF take no part in a pair).
void TExportWriter::EndLine() {
  text_.append(u"\r\n");
  if (text_.size() >= kBlockUnits) WriteBlock();
}

void TExportWriter::WriteBlock() {
  bytes_.clear();
  platform::AppendToAnsi(text_, bytes_);
  text_.clear();
  file_.Write(bytes_);
}

void TExportWriter::Finish() {
  if (!text_.empty()) WriteBlock();
  file_.Close();
}
