/*
 * Keeps one shared stream, gState, behind the Random calls. A draw goes through Random::next,
 * which seeds from the real time if nothing has seeded yet, so a run that must repeat has to call
 * seed before its first draw. range and unit only reshape the raw 64-bit output.
 */
#include "engine/sys/Random.h"

#include <chrono>
#include <cmath>
#include <unistd.h>

#include "engine/sys/Clock.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

struct State {
    RandomStream stream;
    bool seeded = false;
};
State gState;

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void ensureSeeded() {
    if (!gState.seeded) Random::seedFromTime();
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
    // splitmix64 advances seed through its reference, so the four words differ and even seed 0
    // avoids the all-zero state, from which the generator could never leave.
    for (auto& word : s_) word = splitmix64(seed);
}

std::uint64_t RandomStream::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

void Random::seed(std::uint64_t n) {
    gState.stream = RandomStream(n);
    gState.seeded = true;
}

void Random::seedFromTime() {
    using namespace std::chrono;
    auto ns = static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
    seed(ns ^ (static_cast<std::uint64_t>(::getpid()) << 32));
}

void Random::seedFromClock() {
    double ms = std::floor(clock::now() * 1000);
    // A negative double has no defined unsigned value, so times before the epoch seed with 0.
    seed(ms > 0 ? static_cast<std::uint64_t>(ms) : 0);
}

std::uint64_t Random::next() {
    ensureSeeded();
    return gState.stream.next();
}

std::int64_t Random::range(std::int64_t m, std::int64_t n) {
    if (m > n) {
        log::error("Random::range(%lld, %lld): the range is empty", static_cast<long long>(m),
                   static_cast<long long>(n));
        return m;
    }
    // Unsigned arithmetic: n - m may not fit in a signed 64-bit integer.
    const std::uint64_t span = static_cast<std::uint64_t>(n) - static_cast<std::uint64_t>(m);
    std::uint64_t offset;
    // Here span + 1 would wrap to 0 and the remainder below would divide by zero.
    if (span == UINT64_MAX) {
        offset = next();
    } else {
        // Rejection keeps every value equally likely: draws below the
        // threshold would favour the low values.
        const std::uint64_t bound = span + 1;
        // This is 2^64 mod bound. For [-2, 3] bound is 6 and threshold 4: draws 0 to 3 are
        // repeated, and a draw of 10 gives offset 4, hence 2.
        const std::uint64_t threshold = (0 - bound) % bound;
        std::uint64_t x;
        do x = next();
        while (x < threshold);
        offset = x % bound;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(m) + offset);
}

// The top 53 bits fit a double exactly, so the result stays below 1.
double Random::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

}  // namespace engine
