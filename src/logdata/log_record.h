#pragma once
// One parsed log record and the parser of one log line.

#include <cstdint>
#include <string>
#include <string_view>

struct TLogData {
  std::int32_t nAct = 0;
  std::u16string sMapName;
  std::int32_t nX = 0;
  std::int32_t nY = 0;
  std::u16string sObjectName;
  std::u16string sItemName;
  std::u16string s11;
  std::int32_t nCount = 0;
  bool boPalyObject = false;
  std::u16string sActObjectName;
  std::u16string sDate;
};

// Read-only view of a record whose texts live elsewhere (a stored result).
struct TLogDataView {
  std::int32_t nAct = -1;
  std::u16string_view sMapName;
  std::int32_t nX = 0;
  std::int32_t nY = 0;
  std::u16string_view sObjectName;
  std::u16string_view sItemName;
  std::u16string_view s11;
  std::int32_t nCount = 0;
  bool boPalyObject = false;
  std::u16string_view sActObjectName;
  std::u16string_view sDate;
};

TLogDataView ViewOf(const TLogData& rec);

// Parses one trimmed line (TAB-separated fields, 3 to 12 read) into `rec`.
// Every field is first reset (empty texts, 0, false; nAct -1), so the record
// holds only this line's values. Returns early on an empty field from field 3
// on, on a negative or non-numeric field 3, and when g_boStopQuery is set.
// String capacity is reused: no allocation once the texts have grown.
void ParseLogLine(std::u16string_view line, TLogData& rec);
// The same parse, with the record's texts left in `line`: they are valid as
// long as the line is.
void ParseLogLine(std::u16string_view line, TLogDataView& rec);
// The same parse whatever g_boStopQuery says: for a stored line read again
// after its run.
void ParseStoredLine(std::u16string_view line, TLogDataView& rec);
