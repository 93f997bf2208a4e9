#pragma once
// Where the runner's rows go as the run finds them: standard output as
// UTF-8, or an export file.

#include <cstddef>
#include <string_view>

#include "platform/file_write.h"
#include "platform/native_path.h"
#include "query/export_writer.h"
#include "query/row_sink.h"
#include "query/row_text_bytes.h"

class TRowOutput : public IRowSink {
 public:
  // Writes what is left and ends the output. Throws platform::FileWriteError,
  // as TakeLine does.
  virtual void Finish() = 0;
  // Rows taken so far.
  std::size_t Taken() const { return taken_; }

 protected:
  std::size_t taken_ = 0;
};

// Every row line as UTF-8 ended by "\n", on standard output in large blocks.
class TUtf8RowOutput final : public TRowOutput {
 public:
  // Whatever went through stdio before must come first: flushes it. Throws
  // platform::FileWriteError when that fails.
  TUtf8RowOutput();
  void TakeLine(std::string_view line) override;
  std::size_t TakeLines(TRawLines& lines, std::size_t maxLines) override;
  void Finish() override;

 private:
  void WriteFullBlock();

  platform::FileWriter out_;
  TRowLineWriter lines_;
};

// The export file exactly as the window's "导出所有" writes it (code page
// 936, CR LF), written through a temporary put in place by Finish.
class TExportRowOutput final : public TRowOutput {
 public:
  // Throws platform::FileWriteError.
  explicit TExportRowOutput(const platform::NativePath& path);
  void TakeLine(std::string_view line) override;
  void Finish() override;

 private:
  TExportWriter writer_;
};
