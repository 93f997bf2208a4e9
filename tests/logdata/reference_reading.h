#pragma once
// Plain readings of the line rules, which the tests and the fuzz targets
// compare the reader and the parser with: lines one byte at a time, fields one
// after the other.

#include <string>
#include <string_view>
#include <vector>

#include "logdata/log_record.h"
#include "logdata/text_utils.h"

// Lines as the reader's rules give them, one byte at a time.
inline std::vector<std::string_view> PlainLines(std::string_view data) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t end = pos;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
    if (end == pos) break;
    lines.push_back(data.substr(pos, end - pos));
    if (end == data.size()) break;
    pos = end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The line rules read one field after the other: fields 3 to 12, the first
// empty one ending the parse, a field's text cut before its first NUL.
inline TLogData ReferenceParse(std::u16string_view line) {
  TLogData rec;
  rec.nAct = -1;
  std::size_t pos = 0;
  for (int fieldNo = 0; pos < line.size(); ++fieldNo) {
    std::size_t end = line.find(u'\t', pos);
    if (end == std::u16string_view::npos) end = line.size();
    if (fieldNo >= 3) {
      if (end == pos) break;
      std::u16string_view text = line.substr(pos, end - pos);
      text = text.substr(0, text.find(u'\0'));
      const std::u16string value(text);
      bool last = false;
      switch (fieldNo) {
        case 3: rec.nAct = StrToIntDef(text, -1); break;
        case 4: rec.sMapName = value; break;
        case 5: rec.nX = StrToIntDef(text, -1); break;
        case 6: rec.nY = StrToIntDef(text, -1); break;
        case 7: rec.sObjectName = value; break;
        case 8: rec.sItemName = value; break;
        case 9: rec.nCount = StrToIntDef(text, 0); break;
        case 10:
          rec.s11 = value;
          rec.boPalyObject = text == u"1";
          break;
        case 11: rec.sActObjectName = value; break;
        default:
          last = true;
          rec.sDate = value;
          break;
      }
      if (fieldNo == 3 && rec.nAct < 0) {
        rec.nAct = -1;
        break;
      }
      if (last) break;
    }
    pos = end + 1;
  }
  return rec;
}

// The record a view holds, for the comparisons.
inline TLogData Owned(const TLogDataView& view) {
  TLogData rec;
  rec.nAct = view.nAct;
  rec.sMapName = view.sMapName;
  rec.nX = view.nX;
  rec.nY = view.nY;
  rec.sObjectName = view.sObjectName;
  rec.sItemName = view.sItemName;
  rec.s11 = view.s11;
  rec.nCount = view.nCount;
  rec.boPalyObject = view.boPalyObject;
  rec.sActObjectName = view.sActObjectName;
  rec.sDate = view.sDate;
  return rec;
}

// Whether two records (owned or views) hold the same values.
template <typename A, typename B>
bool SameFields(const A& a, const B& b) {
  return a.nAct == b.nAct && a.sMapName == b.sMapName && a.nX == b.nX && a.nY == b.nY &&
         a.sObjectName == b.sObjectName && a.sItemName == b.sItemName && a.s11 == b.s11 &&
         a.nCount == b.nCount && a.boPalyObject == b.boPalyObject &&
         a.sActObjectName == b.sActObjectName && a.sDate == b.sDate;
}
