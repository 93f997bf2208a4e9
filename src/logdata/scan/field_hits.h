#pragma once
// The hit bytes of a line within 128 bytes that lie in chosen fields, from
// its TAB masks: a byte lies in field n when n TABs come before it. Four
// running parities give each byte's TAB count mod 16, one bit of it each.

#include <cstdint>

// Whether FieldHits tells the fields apart (it needs AVX2 and PCLMULQDQ);
// without, it keeps every hit.
bool FieldHitsAvailable();

// `fields`: bit n for field n (below 16). `tabs`, `hits`: two words, bit i of
// word k for byte 64 k + i, none at or beyond the line's end. Sets `inFields`
// to the hits in those fields, and also to those in a field of 16 or more
// whose number mod 16 is one of them. `inFields` may be `hits`.
void FieldHits(const std::uint64_t* tabs, const std::uint64_t* hits, std::uint32_t fields,
               std::uint64_t* inFields);
