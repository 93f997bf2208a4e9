#pragma once
// Conversion between the log files' code page 936 (GBK) and UTF-16, by
// tables generated from ICU's "windows-936-2000" converter; reading and export
// use the same tables on every platform.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-16 form of `bytes` to `out`. Bytes that do not decode are
// replaced, never refused.
void AppendFromAnsi(std::string_view bytes, std::u16string& out);
std::u16string FromAnsi(std::string_view bytes);

// Storage for decoded text that is reused from call to call. It only grows,
// and unlike a string it never fills the units it adds.
class TDecodeBuffer {
 public:
  // Room for at least `units` units; the first `keep` units are kept.
  char16_t* Reserve(std::size_t keep, std::size_t units);
  std::size_t Capacity() const { return capacity_; }

 private:
  std::unique_ptr<char16_t[]> data_;
  std::size_t capacity_ = 0;
};

// The UTF-16 form of `bytes`, as AppendFromAnsi gives it, decoded into
// `buffer`; valid until the next use of the buffer.
std::u16string_view DecodeAnsiInto(std::string_view bytes, TDecodeBuffer& buffer);

// Writes FromAnsi(bytes) at `dst`, which has room for bytes.size() units;
// returns the end of what was written.
char16_t* AnsiToUtf16(std::string_view bytes, char16_t* dst);

// Writes the UTF-8 form of FromAnsi(bytes) at `dst`, which has room for three
// bytes a byte and one more; returns the end of what was written.
char* AnsiToUtf8(std::string_view bytes, char* dst);
// The same when at least 16 bytes of any value can be read after `bytes`,
// and `dst` has room for 16 bytes more.
char* PaddedAnsiToUtf8(std::string_view bytes, char* dst);
// The same for fewer than 64 bytes whose bytes at or above 0x80 are the bits
// of `high` (bit k for bytes[k], none past the end).
char* ShortAnsiToUtf8(std::string_view bytes, std::uint64_t high, char* dst);

// Whether ToAnsi(FromAnsi(bytes)) gives `bytes` back: no lead byte stands
// alone or before a byte that is no trail byte.
bool AnsiRoundTrips(std::string_view bytes);
// The same when at least 32 bytes of any value can be read after `bytes`.
bool PaddedAnsiRoundTrips(std::string_view bytes);

// Code page 936 form of `text`; a character the code page lacks becomes "?"
// (a default-ignorable one, such as U+00AD, nothing).
std::string ToAnsi(std::u16string_view text);
void AppendToAnsi(std::u16string_view text, std::string& out);

}  // namespace platform
