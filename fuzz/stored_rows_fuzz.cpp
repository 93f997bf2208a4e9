// Rows kept as their lines' bytes: each row's record is the parse of its
// original line, and the row lines written straight from the stored bytes
// (UTF-8, code page 936, UTF-16) are those of that record. The rows may be
// placed at the end of the list's first block, so that they straddle it.
// The runner's rows of the same lines joined as a file holds them are the
// same whether the line walk or the writer finds each line.
//
// Input: a byte, 0xFF to place the rows at the end of a block (rare: the
// filler row takes time), then the distance from the end in bytes; then lines
// separated by LF.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "logdata/log_record.h"
#include "logdata/scan/raw_lines.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"
#include "query/log_data_list.h"
#include "query/row_text.h"
#include "query/row_text_bytes.h"

namespace {

std::string Utf8Line(const TLogDataView& rec) {
  std::string out(RowLineUtf8Bound(rec), '\0');
  out.resize(static_cast<std::size_t>(WriteRowLineUtf8(rec, out.data()) - out.data()));
  return out + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::TInput input(bytes, size);
  TLogDataList list;
  std::size_t first = 0;
  if (input.Byte() == 0xFF) {
    // A filler row whose bytes end about that many bytes before the end; its
    // last field is short, so that storing it reads only a few bytes.
    const std::size_t room = TLogDataList::kBlockBytes - 2 - input.Byte();
    list.AddLine("0\t0\t0\t" + std::string(room, 'x') + "\t0");
    first = 1;
  }
  std::string lines[64];
  std::size_t count = 0;
  do {
    lines[count] = std::string(input.Piece('\n'));
    list.AddLine(lines[count]);
    ++count;
  } while (!input.AtEnd() && count < 64);

  TRowLineWriter utf8;
  TRowLineWriter ansi;
  TLogDataView original;
  for (std::size_t k = 0; k < count; ++k) {
    const std::u16string decoded = platform::FromAnsi(lines[k]);
    ParseLogLine(TrimView(decoded), original);
    const std::u16string line = RowLine(original);
    const std::size_t i = first + k;
    fuzz::Check(RowLine(list.View(i)) == line, "the stored row's record differs from its line's");
    utf8.Clear();
    utf8.AppendUtf8(list, i, "\n");
    fuzz::Check(utf8.Bytes() == Utf8Line(original), "the UTF-8 row line differs");
    ansi.Clear();
    ansi.AppendAnsi(list, i, "\r\n");
    fuzz::Check(ansi.Bytes() == platform::ToAnsi(line) + "\r\n", "the exported row line differs");
    fuzz::Check(ansi.Utf16Line(list, i, u"\r\n") == line + u"\r\n", "the UTF-16 row line differs");
  }

  std::string data;
  for (std::size_t k = 0; k < count; ++k) data += lines[k] + "\n";
  const std::size_t dataSize = data.size();
  data.append(kStoredLinePadding, '\t');
  TRawLines walked(data.data(), dataSize);
  TRawLines found(data.data(), dataSize);
  TRowLineWriter byWalk;
  TRowLineWriter byWriter;
  std::string_view raw;
  while (walked.Next(raw)) {
    fuzz::Check(!found.AtEnd(), "the writer found fewer lines");
    byWalk.AppendLineUtf8(raw, "\n");
    byWriter.AppendNextLineUtf8(found, "\n");
    fuzz::Check(found.Position() == walked.Position(), "the writer's line ends elsewhere");
  }
  fuzz::Check(found.AtEnd(), "the writer found more lines");
  fuzz::Check(byWriter.Bytes() == byWalk.Bytes(), "the rows of lines found by the writer differ");
  return 0;
}
