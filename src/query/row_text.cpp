#include "query/row_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "logdata/actions.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"
#include "query/utf8_text.h"

const std::u16string_view kColumnHeaders[kColumnCount] = {
    u"序号",     u"动作",     u"地图",   u"坐标X",    u"坐标Y",
    u"人物名称", u"物品名称", u"物品ID", u"交易对象", u"时间"};
const int kColumnWidths[kColumnCount] = {80, 80, 60, 50, 50, 100, 100, 100, 100, 140};

namespace {

// Decimal digits widened straight into `out`: row texts are made for millions of rows.
void AppendNumber(std::int64_t value, std::u16string& out) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(static_cast<const char*>(digits), end);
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

// Longest decimal form of a 32-bit number, sign included.
constexpr std::size_t kNumberBytes = 11;

char* WriteNumber(std::int32_t value, char* dst) {
  return std::to_chars(dst, dst + kNumberBytes, value).ptr;
}

// UTF-8 action names of the codes 0 to 255, made once.
struct TActNameUtf8 {
  static constexpr std::int32_t kCodes = 256;
  // A name is copied whole (kNameBytes) and then cut to its length.
  static constexpr std::size_t kNameBytes = 48;
  struct TName {
    char bytes[kNameBytes];
    std::size_t length;
  };
  std::array<TName, kCodes> names{};
  std::size_t maxLength = 0;  // of every name GetActName can give
  TActNameUtf8() {
    char buffer[kUtf8BytesPerUnit * 64 + kUtf8Slack];
    maxLength = GetActName(-1).size() * kUtf8BytesPerUnit;
    for (const TCmd& entry : g_CmdList) {
      maxLength = std::max(maxLength, entry.Text.size() * kUtf8BytesPerUnit);
    }
    for (std::int32_t code = 0; code < kCodes; ++code) {
      const std::u16string_view name = GetActName(code);
      TName& entry = names[static_cast<std::size_t>(code)];
      if (name.size() > 64) continue;
      const std::size_t n = static_cast<std::size_t>(EncodeUtf8(name, buffer) - buffer);
      entry.length = n <= kNameBytes ? n : 0;
      std::memcpy(entry.bytes, buffer, entry.length);
    }
  }
};

// Made at start-up from the action table, which is constant-initialised.
const TActNameUtf8 g_actNamesUtf8;

}  // namespace

char* WriteActNameUtf8(std::int32_t code, char* dst) {
  if (code >= 0 && code < TActNameUtf8::kCodes) {
    const TActNameUtf8::TName& entry = g_actNamesUtf8.names[static_cast<std::size_t>(code)];
    if (entry.length != 0) {
      std::memcpy(dst, entry.bytes, TActNameUtf8::kNameBytes);
      return dst + entry.length;
    }
  }
  return EncodeUtf8(GetActName(code), dst);
}

std::size_t ActNameUtf8Room() {
  return std::max(g_actNamesUtf8.maxLength + kUtf8Slack, TActNameUtf8::kNameBytes);
}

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
  const std::u16string_view line = TrimView(std::u16string_view(out).substr(start));
  const std::size_t first = static_cast<std::size_t>(line.data() - out.data());
  out.resize(first + line.size());
  out.erase(start, first - start);
}

std::size_t RowLineUtf8Bound(const TLogDataView& rec) {
  const std::size_t units = rec.sMapName.size() + rec.sObjectName.size() + rec.sItemName.size() +
                            rec.s11.size() + rec.sActObjectName.size() + rec.sDate.size();
  // The action name, four numbers, nine TABs and the blank after s11.
  return ActNameUtf8Room() + units * kUtf8BytesPerUnit + kUtf8Slack + 4 * kNumberBytes + 10;
}

char* WriteRowLineUtf8(const TLogDataView& rec, char* dst) {
  char* const start = dst;
  dst = WriteActNameUtf8(rec.nAct, dst);
  *dst++ = '\t';
  dst = EncodeUtf8(rec.sMapName, dst);
  *dst++ = '\t';
  dst = WriteNumber(rec.nX, dst);
  *dst++ = '\t';
  dst = WriteNumber(rec.nY, dst);
  *dst++ = '\t';
  dst = EncodeUtf8(rec.sObjectName, dst);
  *dst++ = '\t';
  dst = EncodeUtf8(rec.sItemName, dst);
  *dst++ = '\t';
  if (ShowsItemIdPrefix(rec.nAct)) {
    dst = EncodeUtf8(rec.s11, dst);
    *dst++ = ' ';
  }
  dst = WriteNumber(rec.nCount, dst);
  *dst++ = '\t';
  dst = EncodeUtf8(rec.sActObjectName, dst);
  *dst++ = '\t';
  dst = EncodeUtf8(rec.sDate, dst);
  *dst++ = '\t';
  // Units at or below U+0020 are single bytes in UTF-8 and no other
  // character's bytes fall there: trimming the bytes trims the text.
  const std::string_view line =
      TrimBytes(std::string_view(start, static_cast<std::size_t>(dst - start)));
  if (line.data() != start) std::memmove(start, line.data(), line.size());
  return start + line.size();
}

std::u16string RowLine(const TLogDataView& rec) {
  std::u16string line;
  AppendRowLine(rec, line);
  return line;
}
