/*
 * Checks that PrefaultWritable leaves a buffer's content and writability alone and, on POSIX
 * systems, that it backs the whole pages of a range with memory ahead of use. The second test asks
 * mincore which pages are resident before and after the call.
 */
#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

constexpr std::size_t kBytes = std::size_t{4} << 20;

TEST(PrefaultWritable, KeepsTheBytesAndTheirWrites) {
  auto bytes = std::make_unique<char[]>(kBytes);
  bytes[0] = 'a';
  bytes[kBytes - 1] = 'z';
  platform::PrefaultWritable(bytes.get(), kBytes);
  EXPECT_EQ(bytes[0], 'a');
  EXPECT_EQ(bytes[kBytes - 1], 'z');
  // make_unique value-initialises the array, so an untouched byte is known to be zero.
  EXPECT_EQ(bytes[kBytes / 2], '\0');
  std::memset(bytes.get(), 'x', kBytes);
  EXPECT_EQ(bytes[kBytes / 2], 'x');
}

#ifndef _WIN32
TEST(PrefaultWritable, BacksTheWholePagesInsideTheRange) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* const map =
      mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* const base = static_cast<char*>(map);
  // mincore writes one byte per page, whose lowest bit tells whether the page is resident.
  const auto resident = [&] {
    std::vector<unsigned char> pages(kBytes / page);
    EXPECT_EQ(mincore(base, kBytes, pages.data()), 0);
    std::vector<bool> in;
    for (const unsigned char flags : pages) in.push_back((flags & 1) != 0);
    return in;
  };
  // An untouched anonymous mapping has no memory behind it yet; otherwise the later checks would
  // prove nothing.
  ASSERT_EQ(resident()[1], false);
  // From the middle of page 1 to the middle of the last page: pages 2 to
  // the one before the last are whole inside.
  if (!platform::PrefaultWritable(base + page + page / 2, kBytes - 2 * page)) {
    // GTEST_SKIP returns from the test, so the mapping is released first.
    munmap(map, kBytes);
    GTEST_SKIP() << "the system does not take the advice";
  }
  const std::vector<bool> in = resident();
  EXPECT_FALSE(in[1]);
  // With 4096-byte pages the map has 1024 of them and the range runs from byte 6144 to 4192256, so
  // k goes from 2 to 1022.
  for (std::size_t k = 2; k + 1 < in.size(); ++k) EXPECT_TRUE(in[k]) << "page " << k;
  EXPECT_FALSE(in.back());
  munmap(map, kBytes);
}
#endif

}  // namespace
