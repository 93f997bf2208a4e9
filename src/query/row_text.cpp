#include "query/row_text.h"


#include "logdata/actions.h"
#include "platform/code_page.h"
#include "platform/file_write.h"

const std::u16string_view kColumnHeaders[kColumnCount] = {
    u"序号", u"动作", u"地图", u"坐标X", u"坐标Y",
    u"人物名称", u"物品名称", u"物品ID", u"交易对象", u"时间"};
const int kColumnWidths[kColumnCount] = {80, 80, 60, 50, 50, 100, 100, 100, 100, 140};

namespace {

// Decimal digits written straight as UTF-16: row texts are made for millions
// of rows by the headless runner.
void AppendNumber(std::int64_t value, std::u16string& out) {
  char16_t digits[24];
  char16_t* const end = digits + 24;
  char16_t* p = end;
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  out.append(p, static_cast<std::size_t>(end - p));
}

bool ShowsItemIdPrefix(std::int32_t act) { return act >= 111 && act <= 115; }

void AppendItemId(const TLogDataView& rec, std::u16string& out) {
  if (ShowsItemIdPrefix(rec.nAct)) {
    out.append(rec.s11);
    out.push_back(u' ');
  }
  AppendNumber(rec.nCount, out);
}

// Appends the text of one of the columns 1 to 9.
void AppendField(const TLogDataView& rec, int column, std::u16string& out) {
  switch (column) {
    case 1: out.append(GetActName(rec.nAct)); break;
    case 2: out.append(rec.sMapName); break;
    case 3: AppendNumber(rec.nX, out); break;
    case 4: AppendNumber(rec.nY, out); break;
    case 5: out.append(rec.sObjectName); break;
    case 6: out.append(rec.sItemName); break;
    case 7: AppendItemId(rec, out); break;
    case 8: out.append(rec.sActObjectName); break;
    case 9: out.append(rec.sDate); break;
    default: break;
  }
}

bool IsTrimmed(char16_t c) { return c <= u' '; }

}  // namespace

std::u16string ColumnText(const TLogDataView& rec, std::size_t row, int column) {
  std::u16string text;
  if (column == 0) {
    AppendNumber(static_cast<std::int64_t>(row), text);
  } else {
    AppendField(rec, column, text);
  }
  return text;
}

void AppendRowLine(const TLogDataView& rec, std::u16string& out) {
  const std::size_t start = out.size();
  for (int column = 1; column < kColumnCount; ++column) {
    AppendField(rec, column, out);
    out.push_back(u'\t');
  }
  while (out.size() > start && IsTrimmed(out.back())) out.pop_back();
  std::size_t first = start;
  while (first < out.size() && IsTrimmed(out[first])) ++first;
  out.erase(start, first - start);
}

std::u16string RowLine(const TLogDataView& rec) {
  std::u16string line;
  AppendRowLine(rec, line);
  return line;
}

void WriteExportFile(const platform::NativePath& path, const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const std::u16string& line : lines) {
    platform::AppendToAnsi(line, bytes);
    bytes += "\r\n";
  }
  platform::WriteWholeFile(path, bytes);
}
