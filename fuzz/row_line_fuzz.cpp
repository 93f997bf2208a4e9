// The row line of arbitrary records: the UTF-8 form written straight from the
// record is the UTF-16 line converted (unpaired surrogates as U+FFFD), within
// the bound given for it, in a buffer of exactly that size; EncodeUtf8 of
// each text is its converted form.
//
// Input: a form byte for the texts, 13 bytes for the action code, X, Y, the
// item ID and the flag, then the six texts separated by LF.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "logdata/log_record.h"
#include "platform/utf8.h"
#include "query/row_text.h"
#include "query/utf8_text.h"

namespace {

std::int32_t Number(fuzz::TInput& input) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | input.Byte();
  return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::TInput input(bytes, size);
  const std::uint8_t form = input.Byte();
  TLogDataView rec;
  // Mostly codes of the action table (small numbers), sometimes any.
  const std::uint8_t act = input.Byte();
  rec.nAct = act < 200 ? act : Number(input);
  rec.nX = Number(input);
  rec.nY = Number(input);
  rec.nCount = Number(input);
  rec.boPalyObject = input.Byte() & 1;
  std::u16string texts[6];
  for (std::u16string& text : texts) text = fuzz::TextOf(form, input.Piece('\n'));
  rec.sMapName = texts[0];
  rec.sObjectName = texts[1];
  rec.sItemName = texts[2];
  rec.s11 = texts[3];
  rec.sActObjectName = texts[4];
  rec.sDate = texts[5];

  const std::string expected = platform::ToUtf8(RowLine(rec));
  const std::size_t bound = RowLineUtf8Bound(rec);
  const std::unique_ptr<char[]> buffer(new char[bound]);
  const char* const end = WriteRowLineUtf8(rec, buffer.get());
  const std::string_view written(buffer.get(), static_cast<std::size_t>(end - buffer.get()));
  fuzz::Check(written == expected, "the UTF-8 row line differs from the UTF-16 one");

  for (const std::u16string& text : texts) {
    const std::size_t room = text.size() * kUtf8BytesPerUnit + kUtf8Slack;
    const std::unique_ptr<char[]> out(new char[room]);
    const char* const stop = EncodeUtf8(text, out.get());
    fuzz::Check(std::string_view(out.get(), static_cast<std::size_t>(stop - out.get())) ==
                    platform::ToUtf8(text),
                "EncodeUtf8 differs from ToUtf8");
  }
  return 0;
}
