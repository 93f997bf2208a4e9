/*
 * Collects rows as UTF-8 and writes them to standard output in blocks, or hands them to the export
 * writer. Finish must come last: until then the final partial block is only in memory.
 */
#include "cli/row_output.h"

#include <cstdio>

#include "logdata/scan/raw_lines.h"
#include "logdata/stop_flag.h"

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
}

TUtf8RowOutput::TUtf8RowOutput() {
  if (std::fflush(stdout) != 0) {
    throw platform::FileWriteError("what was printed before was not written");
  }
  out_.OpenStandardOutput();
}

void TUtf8RowOutput::WriteFullBlock() {
  // Tested after each whole line, so a block may pass 1 MiB (1,048,576 bytes) by part of a line
  // but never splits one.
  if (lines_.Bytes().size() >= kBlockBytes) {
    out_.Write(lines_.Bytes());
    lines_.Clear();
  }
}

void TUtf8RowOutput::TakeLine(std::string_view line) {
  lines_.AppendLineUtf8(line, "\n");
  ++taken_;
  WriteFullBlock();
}

std::size_t TUtf8RowOutput::TakeLines(TRawLines& lines, std::size_t maxLines) {
  std::size_t taken = 0;
  for (; taken < maxLines && !lines.AtEnd() && !g_boStopQuery; ++taken) {
    lines_.AppendNextLineUtf8(lines, "\n");
    ++taken_;
    WriteFullBlock();
  }
  return taken;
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
