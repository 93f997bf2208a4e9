#pragma once
// The results of the last query: an ordered list of rows that owns them.
//
// A row found by a query is kept as the bytes of its log line, undecoded:
// fields 0 to 2, which nothing reads, and the blanks at both ends are left
// out, and a last field equal to the one of the row before (log lines come in
// time order, and many share their second) is not stored again. The row's
// record is parsed from those bytes when it is read; the parse gives what it
// gave the run, since it sees the same units. Records added as records are
// kept with their texts in UTF-16. Rows fill large blocks in order, with four
// bytes of index each, so millions of rows are freed in a few steps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"
#include "platform/code_page.h"

class TLogDataList;

// The row line's bytes as the list keeps them: parsing kStoredLinePrefix
// followed by `head` and `tail` (code page 936) gives the row's record. At
// least kStoredLinePadding bytes of any value can be read after each piece.
inline constexpr std::size_t kStoredLinePadding = 64;
struct TStoredLine {
  std::string_view head;
  std::string_view tail;  // the last field, when it is shared with the row before
  // Set by a read with a cursor: the row before was the cursor's last read.
  bool follows = false;
};

// Where a reader of rows in order stands: the read of the row after the last
// one it read takes no search for its block.
class TLineCursor {
  friend class TLogDataList;
  const TLogDataList* list_ = nullptr;
  std::uint64_t generation_ = 0;
  std::size_t next_ = 0;         // the row after the last read
  std::size_t blockEnd_ = 0;     // the first row past that row's block
  const char* bytes_ = nullptr;  // the block's bytes
  std::size_t used_ = 0;         // where row blockEnd_ - 1 ends
  std::string_view head_;        // of the last row read
  std::string_view tail_;
};
// Stands in for fields 0 to 2.
inline constexpr std::string_view kStoredLinePrefix = "0\t0\t0\t";
// The bytes a row keeps of its accepted line: trimmed, from field 3 on;
// none for a line of fewer fields.
std::string_view StoredForm(std::string_view line);

// Reads rows of a list; a record read stays valid until the next Read with
// the same reader.
class TRowReader {
 public:
  const TLogDataView& Read(const TLogDataList& list, std::size_t i);

 private:
  std::string bytes_;             // a stored line with its prefix
  platform::TDecodeBuffer text_;  // its units
  std::u16string recordTexts_;    // the texts of a record added as one
  TLogDataView rec_;
  const TLogDataList* list_ = nullptr;
  std::uint64_t generation_ = 0;
  std::size_t index_ = 0;
};

class TLogDataList {
 public:
  TLogDataList();
  ~TLogDataList();
  TLogDataList(const TLogDataList&) = delete;
  TLogDataList& operator=(const TLogDataList&) = delete;

  // The bytes of a block of rows; a longer row has a block of its own.
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

  std::size_t Count() const { return count_; }
  // Appends the row of a log line accepted by a query (its bytes without the
  // line break, as read).
  void AddLine(std::string_view line);
  // Appends a copy of `rec`.
  void Add(const TLogData& rec);
  void Add(const TLogDataView& rec);
  // Record i, valid until the next View, a change of the list or its
  // disposal. Readers of many rows may keep their own TRowReader.
  TLogDataView View(std::size_t i) const;
  // Row i's line bytes; false for a row added as a record.
  bool StoredLine(std::size_t i, TStoredLine& line) const;
  // The same through `cursor`, for rows read in order.
  bool StoredLine(std::size_t i, TStoredLine& line, TLineCursor& cursor) const;
  // Frees row i's memory; the list must be emptied with Clear afterwards.
  void Dispose(std::size_t i);
  void Clear();
  // Counts the clears: rows read across a pump belong to the result only
  // while it is unchanged.
  std::uint64_t Generation() const { return generation_; }

 private:
  friend class TRowReader;
  // Index entry: the offset of the row's bytes in its block and two flags.
  static constexpr std::uint32_t kRecordRow = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kSharedTail = std::uint32_t{1} << 30;
  static constexpr std::uint32_t kOffsetMask = kSharedTail - 1;
  static constexpr std::size_t kIndexShift = 12;  // 4096 entries per index array
  static constexpr std::size_t kIndexSize = std::size_t{1} << kIndexShift;
  // A row whose last field is shared finds it at most this many rows back.
  static constexpr std::size_t kTailRun = 64;
  static_assert(kIndexSize % kTailRun == 0);

  struct TBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t capacity = 0;
    std::size_t firstRow = 0;
    std::size_t prefaulted = 0;  // bytes from the start with pages behind them
  };

  std::uint32_t Entry(std::size_t i) const {
    return index_[i >> kIndexShift][i & (kIndexSize - 1)];
  }
  std::size_t BlockOf(std::size_t i) const;
  std::string_view RowBytes(std::size_t i) const;
  // The last field of the nearest row before i that does not share it.
  std::string_view SharedTail(std::size_t i) const;
  char* Append(std::size_t bytes, std::uint32_t flags);

  std::vector<std::unique_ptr<std::uint32_t[]>> index_;
  std::vector<TBlock> blocks_;
  std::size_t count_ = 0;
  std::string_view lastTail_;  // of the last row, when it is a line
  std::uint64_t generation_ = 0;
  mutable std::unique_ptr<TRowReader> viewReader_;
  // What the last reads found, for reads in row order.
  mutable std::size_t blockHint_ = 0;
  struct TLastRead {
    std::size_t row = static_cast<std::size_t>(-1);
    std::string_view head;
    std::string_view tail;
  };
  mutable TLastRead lastRead_;
};

extern TLogDataList g_LogDataList;
