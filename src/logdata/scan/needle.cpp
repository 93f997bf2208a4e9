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
  // A negative ID needs a sign or a hexadecimal prefix, rare at a field's start.
  if (id < 0 && id > -10) return TNeedle(TNegativeIdSearcher());
  if (id > -10 && id < 10) return std::nullopt;
  return TNeedle(TItemIdSearcher(id));
}
