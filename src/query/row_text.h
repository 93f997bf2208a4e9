#pragma once
// The texts of a result row: the list's columns, the copied and exported line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/log_record.h"

inline constexpr int kColumnCount = 10;
// Column headers and widths in pixels at 96 DPI.
extern const std::u16string_view kColumnHeaders[kColumnCount];
extern const int kColumnWidths[kColumnCount];

// Text of `column` (0 to 9) for the record shown as `row`; column 0 is the row number.
std::u16string ColumnText(const TLogDataView& rec, std::size_t row, int column);
// Columns 1 to 9, each followed by a TAB, then trimmed at both ends.
std::u16string RowLine(const TLogDataView& rec);
void AppendRowLine(const TLogDataView& rec, std::u16string& out);

// The UTF-8 form of RowLine(rec), built straight from the record: an upper
// bound of its length, and writing it at `dst` (room for the bound), which
// returns the end of what was written.
std::size_t RowLineUtf8Bound(const TLogDataView& rec);
char* WriteRowLineUtf8(const TLogDataView& rec, char* dst);

// Writes the UTF-8 form of GetActName(code) at `dst`, which has room for
// ActNameUtf8Room() bytes; returns the end of the name.
char* WriteActNameUtf8(std::int32_t code, char* dst);
std::size_t ActNameUtf8Room();
