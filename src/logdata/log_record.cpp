#include "logdata/log_record.h"

#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"

namespace {

// The last field that is read; later fields change nothing.
constexpr int kLastField = 12;

void Reset(TLogData& rec) {
  rec.nAct = -1;
  rec.sMapName.clear();
  rec.nX = 0;
  rec.nY = 0;
  rec.sObjectName.clear();
  rec.sItemName.clear();
  rec.s11.clear();
  rec.nCount = 0;
  rec.boPalyObject = false;
  rec.sActObjectName.clear();
  rec.sDate.clear();
}

// The field's text ends before its first U+0000.
std::u16string_view FieldText(std::u16string_view field) {
  return field.substr(0, field.find(u'\0'));
}

}  // namespace

TLogDataView ViewOf(const TLogData& rec) {
  TLogDataView view;
  view.nAct = rec.nAct;
  view.sMapName = rec.sMapName;
  view.nX = rec.nX;
  view.nY = rec.nY;
  view.sObjectName = rec.sObjectName;
  view.sItemName = rec.sItemName;
  view.s11 = rec.s11;
  view.nCount = rec.nCount;
  view.boPalyObject = rec.boPalyObject;
  view.sActObjectName = rec.sActObjectName;
  view.sDate = rec.sDate;
  return view;
}

void ParseLogLine(std::u16string_view line, TLogData& rec) {
  Reset(rec);
  std::size_t pos = 0;
  for (int fieldNo = 0; pos < line.size(); ++fieldNo) {
    if (g_boStopQuery) return;
    const std::size_t tab = line.find(u'\t', pos);
    const std::size_t end = tab == std::u16string_view::npos ? line.size() : tab;
    if (fieldNo >= 3) {
      if (end == pos) return;
      const std::u16string_view text = FieldText(line.substr(pos, end - pos));
      switch (fieldNo) {
        case 3: {
          const std::int32_t act = StrToIntDef(text, -1);
          if (act < 0) return;
          rec.nAct = act;
          break;
        }
        case 4: rec.sMapName.assign(text); break;
        case 5: rec.nX = StrToIntDef(text, -1); break;
        case 6: rec.nY = StrToIntDef(text, -1); break;
        case 7: rec.sObjectName.assign(text); break;
        case 8: rec.sItemName.assign(text); break;
        case 9: rec.nCount = StrToIntDef(text, 0); break;
        case 10:
          rec.s11.assign(text);
          rec.boPalyObject = text == u"1";
          break;
        case 11: rec.sActObjectName.assign(text); break;
        case kLastField: rec.sDate.assign(text); return;
      }
    }
    pos = end + 1;
  }
}
