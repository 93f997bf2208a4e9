#pragma once
// The lines of a log file's bytes: a line ends at CR, LF or CR LF (one break),
// the first empty line ends the data, a CR as the last byte ends the last line,
// and no byte beyond the data is read.

#include <cstddef>
#include <string_view>

class TRawLines {
 public:
  TRawLines() = default;
  // `data` may be null when `size` is 0.
  TRawLines(const char* data, std::size_t size);

  // No line follows.
  bool AtEnd() const { return pos_ == end_; }
  // An empty line ended the data before its end.
  bool EndedAtEmptyLine() const { return emptyLine_; }
  // Where the next line starts (the end of the data once AtEnd).
  const char* Position() const { return pos_; }
  const char* End() const { return end_; }

  // The next line's bytes, without its break; false at the end.
  bool Next(std::string_view& line);
  // The same, left to be passed over (PassLine at its end) or taken by Next;
  // not at the end.
  std::string_view Peek() {
    return std::string_view(pos_, static_cast<std::size_t>(BreakOfCurrentLine() - pos_));
  }
  // Passes over up to `maxLines` lines, stopping before the first line whose
  // break (or end) lies after `before`; returns the count passed over.
  std::size_t Skip(std::size_t maxLines, const char* before);
  // Passes over the next line, whose break (or the data's end) is at `lineEnd`.
  void PassLine(const char* lineEnd) { MovePast(lineEnd); }
  // Tells where the next line's break (or the data's end) is, so that Next
  // need not search for it.
  void KnowBreak(const char* lineEnd) { lineEnd_ = lineEnd; }

 private:
  std::size_t SkipBlocks(std::size_t maxLines, const char* before);
  const char* BreakOfCurrentLine();
  void MovePast(const char* lineEnd) {
    lineEnd_ = nullptr;
    if (lineEnd == end_) {
      pos_ = end_;
      return;
    }
    const bool crLf = *lineEnd == '\r' && lineEnd + 1 < end_ && lineEnd[1] == '\n';
    pos_ = lineEnd + (crLf ? 2 : 1);
    EndAtEmptyLine();
  }
  void EndAtEmptyLine() {
    if (pos_ != end_ && (*pos_ == '\r' || *pos_ == '\n')) {
      pos_ = end_;
      emptyLine_ = true;
    }
  }

  const char* begin_ = nullptr;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  const char* lineEnd_ = nullptr;  // break of the line at pos_, once looked up
  bool emptyLine_ = false;
};
