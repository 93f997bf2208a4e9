#pragma once
// What each condition kind tests, read by the matcher, the byte pre-tests and
// the input checks: the one place that tells the kinds apart.

#include <cstdint>
#include <string_view>

// The index of a condition combo box item; values outside 1-5 match everything.
using TCondKind = std::int32_t;
inline constexpr TCondKind ckNone = 0;
inline constexpr TCondKind ckCharName = 1;
inline constexpr TCondKind ckItemName = 2;
inline constexpr TCondKind ckItemId = 3;
inline constexpr TCondKind ckObjectName = 4;
inline constexpr TCondKind ckMapName = 5;

// How a record is tested against the condition's text.
enum class TCondTest {
  None,      // every record passes
  Contains,  // a field holds the text, case-insensitively
  Number,    // nCount equals the text's integer value
};

// The record texts a containment test reads.
enum class TCondField {
  None,
  Names,  // sObjectName or sActObjectName
  ItemName,
  MapName,
};

// Byte patterns a line must hold to pass the test (see TLineMarkers).
enum class TMarkerRule {
  None,
  TextBytes,     // the code page 936 bytes of the upper-cased text
  ItemIdDigits,  // the item ID's digits or a hexadecimal prefix
};

struct TCondKindInfo {
  TCondTest test = TCondTest::None;
  TCondField field = TCondField::None;
  TMarkerRule marker = TMarkerRule::None;
  // Shown when the kind is chosen with an empty text.
  std::u16string_view missingTextPrompt;
};

// The entry of `kind`; kinds outside 1-5 share the entry that tests nothing.
const TCondKindInfo& CondKindInfo(TCondKind kind);
