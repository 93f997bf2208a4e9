#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "platform/case_map.h"

// The upper-case table against ICU's u_toupper, which it was generated from.

namespace {

using platform::UpperUnit;

TEST(CaseMap, EveryUnitMatchesIcuWhereItsUpperCaseIsOneBmpUnit) {
  for (UChar32 c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const UChar32 upper = u_toupper(c);
    const UChar32 expected = upper <= 0xFFFF ? upper : c;
    ASSERT_EQ(static_cast<UChar32>(UpperUnit(static_cast<char16_t>(c))), expected) << std::hex << c;
  }
}

}  // namespace
