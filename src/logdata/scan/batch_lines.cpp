#include "logdata/scan/batch_lines.h"

#include <bit>

namespace {

// Appends the positions of the set bits of `bits`, block `offset` on. Two are
// written whatever their count, so that a block with none, one or two takes
// no branch on it.
inline void AppendBits(std::uint16_t* out, std::size_t& count, std::uint64_t bits,
                       std::size_t offset) {
  // Bit 63 set as well, so that no branch tells an empty mask apart.
  auto position = [offset](std::uint64_t b) {
    const int bit = std::countr_zero(b | (std::uint64_t{1} << 63));
    return static_cast<std::uint16_t>(offset + static_cast<std::size_t>(bit));
  };
  std::uint16_t* to = out + count;
  const std::uint64_t second = bits & (bits - 1);
  const std::uint64_t rest = second & (second - 1);
  to[0] = position(bits);
  to[1] = position(second);
  count += static_cast<std::size_t>(bits != 0) + static_cast<std::size_t>(second != 0);
  for (std::uint64_t b = rest; b != 0; b &= b - 1) out[count++] = position(b);
}

}  // namespace

void TBatchLines::Find(const TBlockMasks& masks) {
  const std::uint64_t* const breaks = masks.Breaks();
  const std::size_t blocks = masks.Count();
  std::size_t ends = 0;
  std::uint64_t carry = 0;  // the byte before the block is a break
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::uint64_t b = breaks[i];
    AppendBits(ends_, ends, b & ~((b << 1) | carry), 64 * i);
    carry = b >> 63;
  }
  const std::size_t lastBlock = blocks == 0 ? 0 : 64 * (blocks - 1);
  while (ends > 0 && ends_[ends - 1] >= lastBlock) --ends;
  count_ = ends;
}
