/*
 * Searches by needle length: memchr for one byte, bytescan::FindBytes for two or more, which is
 * the least it takes.
 */
#include "logdata/scan/byte_search.h"

#include <cstring>

#include "logdata/scan/byte_scan.h"

const char* TByteSearcher::Find(const char* from, const char* end) const {
  const std::size_t length = needle_.size();
  if (length == 0) return from;
  // Needs `from` at or before `end`: a negative difference would wrap to a huge size and pass this
  // test.
  if (static_cast<std::size_t>(end - from) < length) return end;
  const char* const n = needle_.data();
  if (length == 1) {
    const void* hit = std::memchr(from, n[0], static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  }
  return bytescan::FindBytes(from, end, needle_);
}
