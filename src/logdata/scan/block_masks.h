#pragma once
// The TAB, line-break (CR or LF) and chosen-byte masks of consecutive 64-byte
// blocks, worked out a batch at a time, so that a walk over short lines reads
// each block once: bit i of a block's mask is set when byte i of the block
// matches.

#include <cstddef>
#include <cstdint>

class TBlockMasks {
 public:
  static constexpr std::size_t kBlocks = 64;

  // The masks of the 64-byte blocks from `from` on, as many whole ones as lie
  // before `end`, up to kBlocks.
  void Load(const char* from, const char* end);
  // Starts on new bytes: nothing is covered.
  void Clear() { count_ = 0; }
  // The two byte values whose positions the hit masks give from the next
  // Load on (none until chosen: the hit masks are then empty).
  void ChooseHitBytes(char a, char b) {
    hitBytes_[0] = a;
    hitBytes_[1] = b;
    hasHits_ = true;
  }

  // The masks of the 128 bytes from `p` on, bit i of word k for byte 64 k + i.
  struct TWindow {
    std::uint64_t tabs[2];
    std::uint64_t breaks[2];
    std::uint64_t hits[2];
  };
  // Whether Window(p) can be read.
  bool Covers(const char* p) const {
    return p >= base_ && static_cast<std::size_t>(p - base_) / 64 + 2 < count_;
  }
  // The TAB mask of the 64 bytes from `offset` past the first block's start
  // on; offset / 64 + 1 must be below Count().
  std::uint64_t TabsFrom(std::size_t offset) const { return Join(tabs_, offset / 64, offset % 64); }
  // Where the first block starts, how many are covered, their break masks.
  const char* Base() const { return base_; }
  std::size_t Count() const { return count_; }
  const std::uint64_t* Breaks() const { return breaks_; }

  TWindow Window(const char* p) const {
    const std::size_t offset = static_cast<std::size_t>(p - base_);
    const std::size_t block = offset / 64;
    const unsigned shift = offset % 64;
    return {{Join(tabs_, block, shift), Join(tabs_, block + 1, shift)},
            {Join(breaks_, block, shift), Join(breaks_, block + 1, shift)},
            {Join(hits_, block, shift), Join(hits_, block + 1, shift)}};
  }

 private:
  // The 64 bits from bit `shift` of block `block` on.
  static std::uint64_t Join(const std::uint64_t* masks, std::size_t block, unsigned shift) {
    return (masks[block] >> shift) | ((masks[block + 1] << 1) << (63 - shift));
  }

  const char* base_ = nullptr;
  std::size_t count_ = 0;
  std::uint64_t tabs_[kBlocks];
  std::uint64_t breaks_[kBlocks];
  std::uint64_t hits_[kBlocks] = {};
  char hitBytes_[2] = {};
  bool hasHits_ = false;
};
