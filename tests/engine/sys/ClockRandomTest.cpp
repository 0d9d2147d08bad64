/*
 * Checks the clock and the random generator, each of which keeps one state for the whole process.
 * A clock given a time by clock::set stands still until clock::advance moves it, and
 * clock::useRealTime hands it back to the system. Tests that depend on drawn numbers seed the
 * generator first, so the draws repeat from run to run. Tests that fix the clock return it to real
 * time, because the next test would otherwise inherit the fixed one.
 */
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "support/EnvVar.h"
#include "support/LogCapture.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Random.h"

using namespace engine;

namespace {
// Works from its destructor, so the clock is released however the test body is left.
struct RealClockAfter {
    ~RealClockAfter() { clock::useRealTime(); }
};
}  // namespace

TEST(Clock, AFixedClockMovesOnlyWithGameTime) {
    RealClockAfter restore;
    clock::set(1700000000.25);
    EXPECT_TRUE(clock::isFixed());
    EXPECT_EQ(clock::now(), 1700000000.25);
    EXPECT_EQ(clock::now(), 1700000000.25);
    // Sixty steps of 1/60 add up to one second, but 1/60 has no exact binary value, hence the
    // tolerance below.
    for (int i = 0; i < 60; ++i) clock::advance(1.0 / 60);
    EXPECT_NEAR(clock::now(), 1700000001.25, 1e-6);
}

TEST(Clock, RealTimeIsTheSystemTimeAndIgnoresAdvance) {
    clock::useRealTime();
    using namespace std::chrono;
    double system = duration<double>(system_clock::now().time_since_epoch()).count();
    // The two readings are taken one after the other; five seconds leave room for a stalled
    // machine.
    EXPECT_NEAR(clock::now(), system, 5.0);
    double before = clock::now();
    clock::advance(1000);
    // An advance that took effect would show a difference of at least 1000, so 500 separates the
    // two outcomes even on a slow run.
    EXPECT_LT(clock::now() - before, 500);
}

TEST(Clock, TheLocalDateFollowsTheTimeZone) {
    // 2023-11-14 22:13:20 UTC. POSIX zone strings need no zone database.
    const double t = 1700000000;
    // At 22:13 UTC it is already 07:13 of the next day at UTC+9, but 17:13 and 12:13 of the same
    // day at UTC-5 and UTC-10. POSIX zone strings count westward, so "JST-9" lies east.
    struct Case {
        const char* tz;
        clock::Date date;
    } cases[] = {
        {"UTC0", {2023, 11, 14}},
        {"JST-9", {2023, 11, 15}},
        {"EST5", {2023, 11, 14}},
        {"HST10", {2023, 11, 14}},
    };
    for (const auto& c : cases) {
        // The zone changes within one process: an implementation that kept the first zone it read
        // would fail at the second case.
        testsupport::EnvVar tz("TZ", c.tz);
        EXPECT_EQ(clock::localDate(t), c.date) << c.tz;
    }
    testsupport::EnvVar tz("TZ", "UTC0");
    // From 22:13:20 to midnight are 1 h 46 min 40 s, that is 6400 seconds.
    EXPECT_EQ(clock::localDate(t + 6399.9), (clock::Date{2023, 11, 14})) << "one moment before midnight";
    EXPECT_EQ(clock::localDate(t + 6400), (clock::Date{2023, 11, 15}));
    EXPECT_EQ(clock::localDate(0), (clock::Date{1970, 1, 1}));
}

TEST(Clock, ProcessorTimeGrowsWithWork) {
    double start = clock::processorTime();
    EXPECT_GE(start, 0);
    volatile double sink = 0;
    // The volatile sink keeps the compiler from dropping the work, and the iteration limit ends
    // the loop should processor time stand still.
    for (long i = 0; i < 2'000'000'000 && clock::processorTime() - start < 0.02; ++i) sink = sink + std::sqrt(double(i));
    EXPECT_GE(clock::processorTime() - start, 0.02);
}

TEST(Random, ASeedGivesTheSameNumbersOnEveryMachine) {
    // Reference values of xoshiro256** seeded through splitmix64 with 42.
    Random::seed(42);
    EXPECT_EQ(Random::next(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(Random::next(), 0x6104d9866d113a7eULL);
    EXPECT_EQ(Random::next(), 0xae17533239e499a1ULL);

    // The draws above moved the state on, so the dice need the seed again to start from its first
    // number.
    Random::seed(42);
    std::vector<std::int64_t> dice;
    for (int i = 0; i < 10; ++i) dice.push_back(Random::range(1, 6));
    EXPECT_EQ(dice, (std::vector<std::int64_t>{1, 1, 6, 6, 5, 1, 5, 4, 5, 6}));

    Random::seed(7);
    EXPECT_DOUBLE_EQ(Random::unit(), 0.7005764821796896);
    EXPECT_DOUBLE_EQ(Random::unit(), 0.2787512294737843);
}

TEST(Random, ReseedingRepeatsTheSequence) {
    Random::seed(123456789);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::unit());
    Random::seed(123456789);
    for (double v : first) EXPECT_EQ(Random::unit(), v);
}

// The game's reseeds "from the time" follow the device clock: under a fixed
// clock the same game time draws the same numbers, the next millisecond others.
TEST(Random, SeedingFromTheClockFollowsAFixedClock) {
    auto draw = [](double t) {
        clock::set(t);
        Random::seedFromClock();
        return Random::next();
    };
    EXPECT_EQ(draw(1773144000.25), draw(1773144000.25));
    // The times differ by one millisecond, so a seed taken from whole seconds would fail here.
    EXPECT_NE(draw(1773144000.25), draw(1773144000.251));
    clock::useRealTime();
}

TEST(Random, RangesAreInclusiveAndCovered) {
    Random::seed(1);
    struct Case {
        std::int64_t m, n;
    } cases[] = {{1, 6}, {-3, 3}, {0, 1}, {5, 5}, {1, 3}};
    for (const auto& c : cases) {
        std::set<std::int64_t> seen;
        for (int i = 0; i < 2000; ++i) {
            auto v = Random::range(c.m, c.n);
            ASSERT_GE(v, c.m);
            ASSERT_LE(v, c.n);
            seen.insert(v);
        }
        // A range holds n - m + 1 values, seven for -3..3 and one for 5..5. With 2000 draws, a
        // missing value points to a bound that is never reached rather than to chance.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.n - c.m + 1)) << c.m << ".." << c.n;
    }
    std::set<std::int64_t> seen;
    for (int i = 0; i < 600; ++i) seen.insert(Random::upTo(6));
    EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

// The full range holds 2^64 values, one more than 64 bits can count, so n - m + 1 wraps to zero
// there. Any result is valid for it, and the call merely has to return. For the two narrow ranges
// only the inner bound is checked, since the type itself guarantees the outer one.
TEST(Random, TheWidestRangesDoNotOverflow) {
    Random::seed(9);
    for (int i = 0; i < 100; ++i) {
        (void)Random::range(INT64_MIN, INT64_MAX);
        auto v = Random::range(INT64_MAX - 1, INT64_MAX);
        ASSERT_GE(v, INT64_MAX - 1);
        auto w = Random::range(INT64_MIN, INT64_MIN + 1);
        ASSERT_LE(w, INT64_MIN + 1);
    }
}

TEST(Random, UnitStaysBelowOne) {
    Random::seed(3);
    // Both start at the opposite end, so the first draw replaces them.
    double lo = 1, hi = 0;
    for (int i = 0; i < 10000; ++i) {
        double u = Random::unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

TEST(Random, AnEmptyRangeIsReportedAndAnswersItsStart) {
    testsupport::LogCapture log;
    EXPECT_EQ(Random::range(5, 4), 5);
    // upTo(0) is the empty range 1..0, so its start is 1.
    EXPECT_EQ(Random::upTo(0), 1);
    EXPECT_TRUE(log.has(log::Level::Error, {"empty"}));
}
