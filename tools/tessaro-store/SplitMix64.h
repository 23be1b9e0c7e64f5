#pragma once
// A small, fast pseudo-random generator with a fixed algorithm, so that the
// same seed gives the same demo mailbox on every platform and compiler (the
// standard distributions are not specified bit for bit).

#include <cstdint>
#include <string>
#include <vector>

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound); bound must be positive. The modulo bias is far
  // below anything a demo mailbox could show.
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
  // Uniform in [low, high], both included.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low) + 1));
  }
  // Uniform in [0, 1), from the top 53 bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // True with the given probability.
  bool Chance(double probability) { return Unit() < probability; }

  template <typename T>
  const T& Pick(const std::vector<T>& values) {
    return values[Below(values.size())];
  }

  // A generator for a sub-stream, independent of how much this one is used
  // afterwards: derived from the seed and a stream number.
  static SplitMix64 Stream(std::uint64_t seed, std::uint64_t stream) {
    SplitMix64 mixer(seed ^ (stream * 0xD1B54A32D192ED03ull));
    return SplitMix64(mixer.Next());
  }

 private:
  std::uint64_t state_;
};
