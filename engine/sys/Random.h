#pragma once
// The one random generator of the game. Our own generator (xoshiro256**
// seeded through splitmix64) and our own mapping to ranges, so that a seed
// gives the same numbers on every machine and with every standard library.
//
// Until it is seeded it is seeded once from the real time. --seed N seeds it
// at start; the game reseeds it where its rules say so.

#include <cstdint>

namespace engine {

// One stream of the generator, for a draw that must not disturb the game's
// own sequence (the prize wheel keeps its own). Random below is one of these.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0);
    std::uint64_t next();

private:
    std::uint64_t s_[4];
};

class Random {
public:
    static void seed(std::uint64_t n);
    // Seeds from the real time and the process id (not from the game's clock,
    // which may be fixed).
    static void seedFromTime();
    // Seeds from the device clock to the millisecond: the game's reseeds
    // "from the time". Under a fixed clock (--clock) that is game time, so
    // a run with --seed and --clock draws the same numbers every time.
    static void seedFromClock();

    // An integer in [m, n], both included, each equally likely. m > n is a
    // programmer error: it is logged and m is answered.
    static std::int64_t range(std::int64_t m, std::int64_t n);
    // An integer in [1, n].
    static std::int64_t upTo(std::int64_t n) { return range(1, n); }
    // A double in [0, 1).
    static double unit();

    // The raw 64-bit output (for tests of the generator).
    static std::uint64_t next();
};

}  // namespace engine
