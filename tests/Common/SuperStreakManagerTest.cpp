/*
 * Checks the win streak event, which runs for a fixed time, then waits, then starts again at a map
 * build. InitSuperStreak works out the status from the stored start, wait start and wait length,
 * and StopSuperStreak ends a running streak early. The count of wins is kept in UserData and the
 * reward tier derived from it in GlobalData. The status is a static member, so the fixture resets
 * the manager both before and after a test.
 */
#include "Common/SuperStreakManager.h"

#include <gtest/gtest.h>

#include "Common/UserDataLoader.h"
#include "GameDataFixture.h"

using testsupport::GameDataTest;

namespace {

// Length of a streak in seconds, 48 hours. A streak that is exactly this old is over; one second
// less and it still runs.
constexpr double kLength = 172800;

class SuperStreakManagerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
        SuperStreakManager::reset();
        // Taken from Config rather than written out, so the border cases below follow the
        // configured wait.
        wait = Config.num("SUPER_STREAK_WAIT_TM");
    }
    void TearDown() override {
        SuperStreakManager::reset();
        GameDataTest::TearDown();
    }
    void store(double start, double waitStart, double waitLen, long long count) {
        UserData["SuperStreakStartTM"] = start;
        UserData["SuperStreakWaitStartTM"] = waitStart;
        UserData["SuperStreakWaitTM"] = waitLen;
        UserData["StreakWinCount"] = count;
    }
    double wait = 0;
};

TEST_F(SuperStreakManagerTest, TheMapBuildDecidesTheEventFromTheStoredClock) {
    const double now = kT0;
    struct Case {
        const char* what;
        long long level;
        double start, waitStart;
        bool waitKnown;  // the wait stored is this run's; else -1
        long long count;
        const char* status;
        bool startsNew;     // a streak starts now (count 0, start now)
        long long countAfter;
        long long tierAfter;  // StreakRewardType; -1: untouched
    };
    // The stored wait length decides between two records that have neither a start nor a wait
    // start: with -1 no streak has ever run and one starts at once, with a known length none
    // starts. A start of 0 is not taken for a streak that ended long ago, which would start a new
    // one.
    const Case cases[] = {
        {"level 30 never counts", 30, -1, -1, false, 0, "NoStreak", false, 0, -1},
        {"first map build past 30", 31, -1, -1, false, 0, "StartSuperStreak", true, 0, -1},
        {"running", 40, now - 100, -1, true, 2, "InSuperStreak", false, 2, -1},
        {"one second left", 40, now - kLength + 1, -1, true, 2, "InSuperStreak", false, 2, -1},
        {"just over", 40, now - kLength, -1, true, 2, "NoStreak", false, 0, 0},
        {"over, within the wait", 40, now - kLength - 3600, -1, true, 1, "NoStreak", false, 0, 0},
        {"over by exactly the wait", 40, now - kLength - wait, -1, true, 1, "NoStreak", false, 0, 0},
        {"over, beyond the wait", 40, now - kLength - 1e7, -1, true, 3, "StartSuperStreak", true, 0, -1},
        {"waiting", 40, -1, now - 100, true, 0, "NoStreak", false, 0, -1},
        {"waited exactly the wait", 40, -1, now - wait, true, 0, "NoStreak", false, 0, -1},
        {"the wait is over", 40, -1, now - 1e7, true, 0, "StartSuperStreak", true, 0, -1},
        {"start -1 and no wait start, wait known", 40, -1, -1, true, 0, "NoStreak", false, 0, -1},
        {"a damaged start of 0", 40, 0, -1, true, 0, "NoStreak", false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // -1 is a tier the event does not give, so it shows whether InitSuperStreak wrote the
        // field. In this table, that happens when a streak is found over but still within its
        // wait: the tier drops to 0.
        GlobalData["StreakRewardType"] = -1;
        UserData["Level"] = c.level;
        store(c.start, c.waitStart, c.waitKnown ? wait : -1, c.count);
        // A value no case expects, so a call that leaves the status alone is noticed.
        SuperStreakManager::status = "unset";
        SuperStreakManager::InitSuperStreak();
        EXPECT_EQ(SuperStreakManager::status, c.status);
        EXPECT_EQ(UserData.integer("StreakWinCount"), c.countAfter);
        EXPECT_EQ(GlobalData.get("StreakRewardType").integer(-1), c.tierAfter);
        if (c.startsNew) {
            EXPECT_EQ(UserData.num("SuperStreakStartTM"), now);
            EXPECT_EQ(UserData.num("SuperStreakWaitTM"), wait);
            // Flushed: a kill right after the map build keeps the streak.
            EXPECT_EQ(onDisk("SuperStreakStartTM"), std::to_string(static_cast<long long>(now)));
        } else {
            // A finished streak keeps its start time during the wait, as the wait is then measured
            // from start + kLength.
            EXPECT_EQ(UserData.num("SuperStreakStartTM"), c.start);
        }
    }
}

TEST_F(SuperStreakManagerTest, AStopStartsTheWaitAndClearsTheCountButNotTheStatus) {
    UserData["Level"] = 50;
    store(kT0 - 10, -1, wait, 4);
    GlobalData["StreakRewardType"] = 3;
    SuperStreakManager::status = "InSuperStreak";
    SuperStreakManager::StopSuperStreak();
    // The status stays as it was until the next map build, while isRunning already reads the
    // stopped clock.
    EXPECT_EQ(SuperStreakManager::status, "InSuperStreak");
    EXPECT_FALSE(SuperStreakManager::isRunning());
    EXPECT_EQ(GlobalData.get("StreakRewardType").integer(-1), 0);
    // The wait start is kT0, the time of the stop, written as whole seconds. These values are read
    // from disk, so the stop has to flush them.
    for (auto [key, value] : {std::pair{"SuperStreakStartTM", "-1"}, {"StreakWinCount", "0"},
                              {"SuperStreakWaitStartTM", "1773144000"}})
        EXPECT_EQ(onDisk(key), value) << key;
    // The next map build waits, and a wait later starts the next streak.
    SuperStreakManager::InitSuperStreak();
    EXPECT_EQ(SuperStreakManager::status, "NoStreak");
    // One second beyond the wait is needed, since a wait of exactly this length still counts as
    // waiting.
    engine::clock::set(kT0 + wait + 1);
    SuperStreakManager::InitSuperStreak();
    EXPECT_EQ(SuperStreakManager::status, "StartSuperStreak");
    EXPECT_EQ(UserData.num("SuperStreakStartTM"), kT0 + wait + 1);
}

TEST_F(SuperStreakManagerTest, TheTierFollowsTheCountUpToThreeAndACountOfNoneLeavesIt) {
    // With a count of 0 the tier keeps its old value, so clearing it is left to the code that ends
    // a streak.
    GlobalData["StreakRewardType"] = -1;
    UserData["StreakWinCount"] = 0;
    SuperStreakManager::UpdateSuperStreakReward();
    EXPECT_EQ(GlobalData.get("StreakRewardType").integer(), -1);
    // Counts 1 to 3 map to the same tier and anything above stays at 3, as 7 shows.
    for (auto [count, tier] : {std::pair{1, 1}, {2, 2}, {3, 3}, {7, 3}}) {
        UserData["StreakWinCount"] = count;
        SuperStreakManager::UpdateSuperStreakReward();
        EXPECT_EQ(GlobalData.get("StreakRewardType").integer(), tier);
        EXPECT_EQ(SuperStreakManager::GetSuperStreakRewardType(), tier);
    }
}

}  // namespace
