#include "logdata/folded_byte_search.h"

#include <cstddef>

namespace {

// Setting bit 0x20 maps exactly A-Z onto a-z among the bytes that can equal a
// small letter, so `(byte | mask) == small` matches both cases.
inline bool Matches(unsigned char byte, unsigned char mask, unsigned char wanted) {
  return static_cast<unsigned char>(byte | mask) == wanted;
}

}  // namespace

const char* TFoldedByteSearcher::Find(const char* from, const char* end) const {
  const std::size_t length = needle_.bytes.size();
  if (length == 0) return from;
  if (end - from < static_cast<std::ptrdiff_t>(length)) return end;
  const auto* bytes = reinterpret_cast<const unsigned char*>(needle_.bytes.data());
  const auto* masks = reinterpret_cast<const unsigned char*>(needle_.foldMask.data());
  const char* const last = end - length;
  for (const char* p = from; p <= last; ++p) {
    if (!Matches(static_cast<unsigned char>(*p), masks[0], bytes[0])) continue;
    std::size_t k = 1;
    while (k < length && Matches(static_cast<unsigned char>(p[k]), masks[k], bytes[k])) ++k;
    if (k == length) return p;
  }
  return end;
}
