#include "logdata/scan/needle.h"

#include <string>
#include <utility>

#include "logdata/scan/needle_bytes.h"

std::optional<TNeedle> TNeedle::ForText(std::u16string_view upperText) {
  std::string bytes = NeedleBytes(upperText);
  TFoldedNeedle folded = FoldedNeedleBytes(upperText);
  // The exact search is the faster one; letters of either case are searched
  // for only when they make a much longer needle.
  if (bytes.size() < 4 && folded.bytes.size() > bytes.size()) {
    return TNeedle(TFoldedByteSearcher(std::move(folded)));
  }
  if (bytes.empty()) return std::nullopt;
  return TNeedle(TByteSearcher(bytes));
}

std::optional<TNeedle> TNeedle::ForItemId(std::int32_t id) {
  if (id == 0) return std::nullopt;
  // One digit is on nearly every line: the search looks for it where it
  // would be a whole field, or for the sign a negative ID needs.
  if (id > -10 && id < 10) return TNeedle(TOneDigitIdSearcher(id));
  return TNeedle(TItemIdSearcher(id));
}
