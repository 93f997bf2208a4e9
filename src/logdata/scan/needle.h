#pragma once
// One byte pattern searched for over a file's bytes: exact bytes, bytes whose
// ASCII letters match either case, or an item ID's digits, sign or hex prefix.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "logdata/scan/byte_search.h"
#include "logdata/scan/folded_byte_search.h"
#include "logdata/scan/item_id_bytes.h"

class TNeedle {
 public:
  // The bytes a line must hold for its upper-cased text to contain
  // `upperText`; none when no unit of it has fixed bytes.
  static std::optional<TNeedle> ForText(std::u16string_view upperText);
  // The pattern of a line whose field 9 reads as `id`; none for 0, what a
  // line without an ID gives.
  static std::optional<TNeedle> ForItemId(std::int32_t id);

  // The bytes of the pattern (of the digits for an item ID).
  std::size_t Size() const {
    return std::visit([](const auto& searcher) { return searcher.Size(); }, searcher_);
  }
  // The bytes of an exact pattern of two bytes or more; empty for the others.
  std::string_view ExactBytes() const {
    const auto* exact = std::get_if<TByteSearcher>(&searcher_);
    return exact && exact->Size() >= 2 ? exact->Bytes() : std::string_view();
  }
  // The first position in [from, end) where the pattern may start; `end` when
  // there is none. No pattern holds a CR or LF byte.
  const char* Find(const char* from, const char* end) const {
    return std::visit([&](const auto& searcher) { return searcher.Find(from, end); }, searcher_);
  }

 private:
  using TSearcher =
      std::variant<TByteSearcher, TFoldedByteSearcher, TItemIdSearcher, TOneDigitIdSearcher>;
  explicit TNeedle(TSearcher searcher) : searcher_(std::move(searcher)) {}

  TSearcher searcher_;
};
