/*
 * Prefaults pages with madvise where the headers define MADV_POPULATE_WRITE, and returns false
 * elsewhere.
 */
#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

bool PrefaultWritable(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // With 4096-byte pages, data at 4100 and 10000 bytes give first 8192 and end 12288: one whole
  // page.
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + bytes) & ~(page - 1);
  // Kernels before 5.14 refuse the advice.
  return end <= first ||
         madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
  (void)data;
  (void)bytes;
  return false;
#endif
}

}  // namespace platform
