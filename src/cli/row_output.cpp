#include "cli/row_output.h"

#include <cstdio>

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
}

TUtf8RowOutput::TUtf8RowOutput() {
  if (std::fflush(stdout) != 0) {
    throw platform::FileWriteError("what was printed before was not written");
  }
  out_.OpenStandardOutput();
}

void TUtf8RowOutput::TakeLine(std::string_view line) {
  lines_.AppendLineUtf8(line, "\n");
  ++taken_;
  if (lines_.Bytes().size() >= kBlockBytes) {
    out_.Write(lines_.Bytes());
    lines_.Clear();
  }
}

void TUtf8RowOutput::Finish() {
  out_.Write(lines_.Bytes());
  lines_.Clear();
  out_.Close();
}

TExportRowOutput::TExportRowOutput(const platform::NativePath& path) : writer_(path) {}

void TExportRowOutput::TakeLine(std::string_view line) {
  writer_.AddLogLine(line);
  ++taken_;
}

void TExportRowOutput::Finish() { writer_.Finish(); }
