#pragma once
// The lines of the blocks a TBlockMasks covers, found from their break masks
// all at once. The first line starts at the first block's start; each line
// ends at a run of break bytes, and the next starts after its CR LF or its
// one break byte (where the first empty line ends the data, see TRawLines).

#include <cstddef>
#include <cstdint>

#include "logdata/scan/block_masks.h"

class TBatchLines {
 public:
  // Finds the lines from masks.Base() on, whose first byte is no break.
  void Find(const TBlockMasks& masks);

  // The lines that end before the last block, 0 to Count() - 1: each starts
  // and ends within the blocks and TabsFrom(Start(k)) can be read.
  std::size_t Count() const { return count_; }
  // Offsets from masks.Base() of where line k (to Count()) starts, which is a
  // break byte when an empty line comes before it, and of its first break
  // byte.
  std::size_t Start(const char* base, std::size_t k) const {
    if (k == 0) return 0;
    const char* const end = base + ends_[k - 1];
    return ends_[k - 1] + 1 + (end[0] == '\r' && end[1] == '\n');
  }
  std::size_t End(std::size_t k) const { return ends_[k]; }

 private:
  // At most one run of break bytes starts in two bytes; slack for the
  // writes past the last.
  static constexpr std::size_t kCapacity = TBlockMasks::kBlocks * 32 + 8;

  std::uint16_t ends_[kCapacity];
  std::size_t count_ = 0;
};
