#pragma once
// A small random generator of our own (splitmix64): the standard library's
// distributions differ between implementations, and the level files must
// come out byte for byte the same everywhere from the same seed.

#include <cstdint>
#include <utility>
#include <vector>

namespace levelgen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // A generator for one purpose of one level, so that changing one level's
  // design never changes the draws of another.
  static Rng forLevel(std::uint64_t seed, int level, std::uint64_t purpose) {
    Rng mix(seed ^ (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(level)) ^ (purpose << 48));
    mix.next();
    return Rng(mix.next());
  }

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi] (both included); lo when hi < lo.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(range(0, static_cast<int>(items.size()) - 1))];
  }
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(range(0, static_cast<int>(i) - 1))]);
  }

 private:
  std::uint64_t state_;
};

}  // namespace levelgen
