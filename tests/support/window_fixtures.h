#pragma once
// Fixtures of the window tests, for every toolkit: result records, log lines
// and log files, and the rows the copy and export tests use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"
#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "query/window_ops.h"
#include "support/temp_dir.h"

inline TLogData MakeRecord(std::int32_t act, std::u16string_view object, std::u16string_view item,
                           std::int32_t count, std::u16string_view s11 = u"",
                           std::u16string_view other = u"") {
  TLogData rec;
  rec.nAct = act;
  rec.sMapName = u"3";
  rec.nX = 330;
  rec.nY = 266;
  rec.sObjectName = object;
  rec.sItemName = item;
  rec.nCount = count;
  rec.s11 = s11;
  rec.sActObjectName = other;
  rec.sDate = u"2024-03-01 10:00:00";
  return rec;
}

// Puts records into the result list as a finished query leaves them.
inline void ShowRecords(IWindowOps& window, const std::vector<TLogData>& records) {
  for (const TLogData& rec : records) g_LogDataList.Add(rec);
  window.SetResultCount(g_LogDataList.Count());
}

// One log line: fields 0 to 2 unread, then act, map, x, y, character, item,
// item ID, field 10, other party, time.
inline std::u16string LogLine(std::u16string_view act, std::u16string_view character,
                              std::u16string_view item, std::u16string_view itemId,
                              std::u16string_view other = u"-",
                              std::u16string_view time = u"2024-03-01 10:00:00") {
  std::u16string line = u"A\tB\tC\t";
  for (std::u16string_view field :
       {act, std::u16string_view(u"比奇省"), std::u16string_view(u"330"),
        std::u16string_view(u"266"), character, item, itemId, std::u16string_view(u"0"), other,
        time}) {
    line.append(field);
    line.push_back(u'\t');
  }
  line.pop_back();
  return line;
}

// Writes `lines` in code page 936 with CR LF as the log file `relative`.
inline std::string WriteLogFile(const TempDir& dir, std::string_view relative,
                                const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const std::u16string& line : lines) bytes += platform::ToAnsi(line) + "\r\n";
  return dir.Write(relative, bytes);
}

// Rows 0 to 3 of the copy and export tests: a full row, one with an empty
// map, one with empty trailing fields, and one with a character code page
// 936 lacks; kCopyLines are their row lines.
inline std::vector<TLogData> FourRecords() {
  TLogData full = MakeRecord(112, u"张三", u"金创药", 42, u"能量", u"李四");
  TLogData noMap = MakeRecord(0, u"王五", u"木剑", 7, u"", u"赵六");
  noMap.sMapName.clear();
  TLogData shortRow = MakeRecord(4, u"孙七", u"铁剑", 8);
  shortRow.sDate.clear();
  TLogData foreign = MakeRecord(9, u"周八\U0001F600", u"金币", 9, u"", u"吴九");
  return {full, noMap, shortRow, foreign};
}

inline const std::u16string kLine0 =
    u"能量改变\t3\t330\t266\t张三\t金创药\t能量 42\t李四\t2024-03-01 10:00:00";
inline const std::u16string kLine1 =
    u"取回物品\t\t330\t266\t王五\t木剑\t7\t赵六\t2024-03-01 10:00:00";
inline const std::u16string kLine2 = u"捡取物品\t3\t330\t266\t孙七\t铁剑\t8";
inline const std::u16string kLine3 =
    u"购买物品\t3\t330\t266\t周八\U0001F600\t金币\t9\t吴九\t2024-03-01 10:00:00";
