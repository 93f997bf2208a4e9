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

void TUtf8RowOutput::TakeRows(const TLogDataList& list) {
  const std::size_t count = list.Count();
  for (std::size_t i = 0; i < count; ++i) {
    lines_.AppendUtf8(list, i, "\n");
    if (lines_.Bytes().size() >= kBlockBytes) {
      out_.Write(lines_.Bytes());
      lines_.Clear();
    }
  }
  taken_ += count;
}

void TUtf8RowOutput::Finish(const TLogDataList& list) {
  TakeRows(list);
  out_.Write(lines_.Bytes());
  lines_.Clear();
  out_.Close();
}

TExportRowOutput::TExportRowOutput(const platform::NativePath& path) : writer_(path) {}

void TExportRowOutput::TakeRows(const TLogDataList& list) {
  const std::size_t count = list.Count();
  for (std::size_t i = 0; i < count; ++i) writer_.AddRow(list, i);
  taken_ += count;
}

void TExportRowOutput::Finish(const TLogDataList& list) {
  TakeRows(list);
  writer_.Finish();
}
