#pragma once
// Row lines of a result list in UTF-8 or code page 936, for the runner's
// output and the export, and in UTF-16 for copying: RowLine(record) in that
// form, written straight from the row's stored bytes when the row is plain,
// else from its parsed record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "query/plain_row.h"

class TRawLines;

// Collects row lines, each followed by a given line end.
class TRowLineWriter {
 public:
  TRowLineWriter();
  void AppendUtf8(const TLogDataList& list, std::size_t i, std::string_view lineEnd);
  void AppendAnsi(const TLogDataList& list, std::size_t i, std::string_view lineEnd);
  // The row of an accepted log line as the two above write it once a list
  // holds the line: `line` is its bytes without the line break, as read, with
  // kStoredLinePadding readable bytes after them (as a chunk's lines have).
  void AppendLineUtf8(std::string_view line, std::string_view lineEnd);
  void AppendLineAnsi(std::string_view line, std::string_view lineEnd);
  // AppendLineUtf8 for the next line of `lines` (not at their end), which it
  // passes over; its break is looked for among the bytes the row is read
  // from. The data of `lines` has kStoredLinePadding readable bytes after it.
  void AppendNextLineUtf8(TRawLines& lines, std::string_view lineEnd);
  // Row i's line (UTF-16) and `lineEnd`, apart from the bytes collected;
  // valid until the next call.
  std::u16string_view Utf16Line(const TLogDataList& list, std::size_t i,
                                std::u16string_view lineEnd);
  // Appends `bytes` as they are.
  void AppendBytes(std::string_view bytes);

  std::string_view Bytes() const { return std::string_view(bytes_.get(), used_); }
  void Clear() { used_ = 0; }

 private:
  // Room for `bytes` more at the end of what is collected.
  char* Room(std::size_t bytes);
  // Row i's fields, or false when it is no plain row.
  bool PlainRowOf(const TLogDataList& list, std::size_t i, TPlainRow& row);
  // The record the run parsed from `line`; valid until the next call.
  const TLogDataView& ParsedLine(std::string_view line);
  void AppendPlainUtf8(const TPlainRow& row, std::string_view lineEnd);
  void AppendRecordUtf8(const TLogDataView& rec, std::string_view lineEnd);
  // False, with nothing written, when the row's bytes do not encode back.
  bool AppendPlainAnsi(const TPlainRow& row, std::string_view lineEnd);
  void AppendRecordAnsi(const TLogDataView& rec, std::string_view lineEnd);

  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
  TRowReader reader_;
  TLineCursor cursor_;
  TPlainDate lastDate_;
  std::size_t rowLineRoom_;        // see RowLineRoom
  platform::TDecodeBuffer units_;  // the last UTF-16 line
  std::u16string text_;
  std::string ansi_;
  platform::TDecodeBuffer lineUnits_;  // of the line ParsedLine read
  TLogDataView lineRecord_;
};
