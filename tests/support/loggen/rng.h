#pragma once
// A small deterministic random source (splitmix64). The generated trees must be
// identical byte for byte on every machine and library version, so nothing here
// uses the standard library's distributions.

#include <cstdint>

namespace loggen {

class TRng {
 public:
  explicit TRng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n) for n > 0 (multiply-shift on the high 32 bits).
  std::uint32_t Below(std::uint32_t n) {
    return static_cast<std::uint32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }
  // Uniform in [lo, hi].
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>(Next() % span);
  }
  // True with probability perMille / 1000.
  bool Chance(std::uint32_t perMille) { return Below(1000) < perMille; }

 private:
  std::uint64_t state_;
};

// A seed for one part of the output, derived from the run's seed and the part's keys.
inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0) {
  TRng rng(seed ^ (a * 0xD6E8FEB86659FD93ull) ^ (b * 0xA0761D6478BD642Full));
  rng.Next();
  return rng.Next();
}

}  // namespace loggen
