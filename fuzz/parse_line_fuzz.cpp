// ParseLogLine over arbitrary lines, after an arbitrary previous line (the
// work record is reused): both forms give the record of the plain
// field-by-field reading. On code page 936 bytes, the byte-level readings of
// the action code and the item ID and the byte trim agree with the parse of
// the decoded line.
//
// Input: a form byte (0 code page 936, 1 UTF-8, 2 raw UTF-16LE), the
// previous line up to a LF, then the line.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "logdata/log_record.h"
#include "logdata/reference_reading.h"
#include "logdata/scan/raw_fields.h"
#include "logdata/stop_flag.h"
#include "logdata/text_utils.h"
#include "platform/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  g_boStopQuery = false;
  fuzz::TInput input(bytes, size);
  const std::uint8_t form = input.Byte();
  const std::u16string previous = fuzz::TextOf(form, input.Piece('\n'));
  const std::string_view raw = input.Rest();
  const std::u16string decoded = fuzz::TextOf(form, raw);

  for (const std::u16string_view line : {std::u16string_view(decoded), TrimView(decoded)}) {
    const TLogData expected = ReferenceParse(line);
    TLogData rec;
    ParseLogLine(previous, rec);
    ParseLogLine(line, rec);
    fuzz::Check(SameFields(rec, expected), "ParseLogLine differs from the field-by-field reading");
    TLogDataView view;
    ParseLogLine(previous, view);
    ParseLogLine(line, view);
    fuzz::Check(SameFields(Owned(view), expected), "the view parse differs");
  }

  if (form % 3 == 0) {
    const std::string_view trimmed = TrimBytes(raw);
    fuzz::Check(platform::FromAnsi(trimmed) == TrimView(decoded), "TrimBytes differs");
    const TLogData rec = ReferenceParse(TrimView(decoded));
    fuzz::Check(RawActionCode(trimmed) == rec.nAct, "RawActionCode differs from the parse");
    fuzz::Check(RawItemId(trimmed) == rec.nCount, "RawItemId differs from the parse");
  }
  return 0;
}
