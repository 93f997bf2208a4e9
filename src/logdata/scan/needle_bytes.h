#pragma once
// Code page 936 bytes that a line must hold for its decoded text to contain a
// condition's text after upper-casing.

#include <string>
#include <string_view>

// Whether `unit` can stand in such a byte needle: it upper-cases to itself,
// and among all units that upper-case to it exactly one byte or byte pair
// decodes to any of them (so É, which has no byte form, stands for the bytes
// of é). Never a replacement character, nor a unit below U+0020.
bool HasExactBytes(char16_t unit);

// The code page 936 bytes (those of the units' sources) of the longest run of
// units of `upperText` (an upper-cased condition text) that HasExactBytes; the first such run when
// several are longest. Empty when no unit qualifies. A decoded line whose
// upper-cased text contains `upperText` was decoded from bytes that contain
// the result.
std::string NeedleBytes(std::u16string_view upperText);

// Whether `unit` is an ASCII capital whose only sources under upper-casing
// that code page 936 can decode to are itself and its small letter, each
// decoded from its own single byte alone (S qualifies: U+017F has no byte form).
bool HasFoldableBytes(char16_t unit);

// A byte needle in which the positions marked 0x20 in `foldMask` hold a small
// ASCII letter that matches either case; the others must match exactly.
struct TFoldedNeedle {
  std::string bytes;
  std::string foldMask;
};

// As NeedleBytes, over the longest run of units that HasExactBytes or
// HasFoldableBytes (so a Latin name gives a needle too).
TFoldedNeedle FoldedNeedleBytes(std::u16string_view upperText);
