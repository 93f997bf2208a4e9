#pragma once
// Search for a byte string in which some ASCII letters match either case.

#include <array>
#include <cstdint>

#include "logdata/scan/needle_bytes.h"

class TFoldedByteSearcher {
 public:
  // Needles are searched by their first kMaxBytes bytes at most.
  static constexpr std::size_t kMaxBytes = 64;

  explicit TFoldedByteSearcher(TFoldedNeedle needle);

  // Start of the first occurrence of the needle's first kMaxBytes that lies
  // wholly in [from, end); `end` when there is none. An empty needle is found
  // at `from`.
  const char* Find(const char* from, const char* end) const;
  std::size_t Size() const { return needle_.bytes.size(); }

 private:
  const char* FindByBits(const char* from, const char* end) const;

  TFoldedNeedle needle_;
  // Bit k of accepts_[b]: byte b matches the needle's byte k.
  std::array<std::uint64_t, 256> accepts_{};
};
