#include "logdata/log_record.h"

#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"

namespace {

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

// One field of a line: [begin, end) up to the next TAB or the line's end; its
// text ends before its first U+0000.
struct TField {
  const char16_t* begin;
  const char16_t* textEnd;
  const char16_t* end;
  std::u16string_view Text() const {
    return std::u16string_view(begin, static_cast<std::size_t>(textEnd - begin));
  }
};

TField ScanField(const char16_t* p, const char16_t* lineEnd) {
  TField field{p, nullptr, lineEnd};
  // One test per unit for the common case: TAB and NUL are both at most U+0009.
  for (; p < lineEnd; ++p) {
    if (*p > u'\t') continue;
    if (*p == u'\t') break;
    if (*p == u'\0' && !field.textEnd) field.textEnd = p;
  }
  field.end = p;
  if (!field.textEnd) field.textEnd = p;
  return field;
}

// StrToIntDef, with plain runs of up to nine decimal digits read directly.
std::int32_t FieldToInt(const TField& field, std::int32_t def) {
  const std::size_t n = static_cast<std::size_t>(field.textEnd - field.begin);
  if (n - 1 < 9) {
    std::int32_t value = 0;
    const char16_t* p = field.begin;
    for (; p < field.textEnd; ++p) {
      const unsigned digit = static_cast<unsigned>(*p) - u'0';
      if (digit > 9) break;
      value = value * 10 + static_cast<std::int32_t>(digit);
    }
    if (p == field.textEnd) return value;
  }
  return StrToIntDef(field.Text(), def);
}

// The texts were cleared by Reset: appending reuses their capacity.
void AssignText(std::u16string& text, const TField& field) {
  text.append(field.begin, static_cast<std::size_t>(field.textEnd - field.begin));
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
  // Nothing below can set the flag, so one test stands for one per field.
  if (g_boStopQuery) return;
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  // Fields 0 to 2 are not read and may be empty.
  for (int fieldNo = 0; fieldNo < 3; ++fieldNo) {
    p = ScanField(p, end).end;
    if (p == end) return;
    ++p;
  }
  for (int fieldNo = 3; p < end; ++fieldNo) {
    const TField field = ScanField(p, end);
    if (field.end == p) return;  // an empty field ends the parse
    switch (fieldNo) {
      case 3: {
        const std::int32_t act = FieldToInt(field, -1);
        if (act < 0) return;
        rec.nAct = act;
        break;
      }
      case 4: AssignText(rec.sMapName, field); break;
      case 5: rec.nX = FieldToInt(field, -1); break;
      case 6: rec.nY = FieldToInt(field, -1); break;
      case 7: AssignText(rec.sObjectName, field); break;
      case 8: AssignText(rec.sItemName, field); break;
      case 9: rec.nCount = FieldToInt(field, 0); break;
      case 10:
        AssignText(rec.s11, field);
        rec.boPalyObject = field.Text() == u"1";
        break;
      case 11: AssignText(rec.sActObjectName, field); break;
      default: AssignText(rec.sDate, field); return;  // field 12, the last one read
    }
    if (field.end == end) return;
    p = field.end + 1;
  }
}
