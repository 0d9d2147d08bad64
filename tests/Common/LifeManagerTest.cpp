#include "Common/LifeManager.h"
#include "Common/UserDataLoader.h"

#include <gtest/gtest.h>

#include "Common/LotteryManager.h"
#include "Common/TimeManager.h"
#include "GameDataFixture.h"
#include "engine/store/KeyValueStore.h"

using testsupport::GameDataTest;

namespace {

class LifeManagerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
    }
    long long now() const { return TimeManager::now(); }
    void setLives(int life, double consumeTime) {
        UserData["Life"] = life;
        UserData["LifeConsumeTime"] = consumeTime;
    }
};

TEST_F(LifeManagerTest, ATickBringsBackEveryFullPeriodUpToTheTotal) {
    struct Case {
        int life;
        double elapsed;  // since LifeConsumeTime; nothing: the clock is -1
        int lifeAfter;
        bool clockRestarts;
    };
    const Case cases[] = {
        {3, 1799, 3, false},       // one second short
        {3, 1800, 4, true},        // exactly one period
        {3, 3599, 4, true},        // the part beyond the first period is dropped
        {2, 3 * 3600 + 600, 5, true},  // six periods, held to the total
        {3, -100, 3, false},       // the device clock was set back
        {5, 99999, 5, false},      // full: nothing, the clock keeps its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.life << " lives, " << c.elapsed << " s");
        double start = static_cast<double>(now()) - c.elapsed;
        setLives(c.life, start);
        LifeManager::UpdateLife();
        EXPECT_EQ(UserData.get("Life"), Value(c.lifeAfter));
        EXPECT_EQ(UserData.get("LifeConsumeTime"), Value(c.clockRestarts ? static_cast<double>(now()) : start));
        if (c.clockRestarts) {
            EXPECT_EQ(onDisk("Life"), std::to_string(c.lifeAfter));
            EXPECT_EQ(onDisk("LifeConsumeTime"), std::to_string(now()));
        }
    }
    // No clock (-1) while lives are missing counts as a period long gone.
    setLives(1, -1);
    LifeManager::UpdateLife();
    EXPECT_EQ(UserData.get("Life"), Value(5));
    EXPECT_EQ(UserData.get("LifeConsumeTime"), Value(static_cast<double>(now())));
}

TEST_F(LifeManagerTest, TheTimerBringsLivesBackWhileTheGameRuns) {
    setLives(3, static_cast<double>(now()) - 1797);
    LifeManager::StartUpdateLife();
    LifeManager::StartUpdateLife();  // a second start keeps the one timer
    step(90);  // 1.5 s: the period is not over
    EXPECT_EQ(UserData.get("Life"), Value(3));
    step(180);  // 4.5 s in all: it is, and a tick has brought one back
    EXPECT_EQ(UserData.get("Life"), Value(4));
    EXPECT_EQ(onDisk("Life"), "4");

    // A long absence (no ticks delivered): the first tick counts all of it.
    engine::clock::set(engine::clock::now() + 2 * 3600);
    UserData["Life"] = 1;
    step(61);
    EXPECT_EQ(UserData.get("Life"), Value(5));
    step(600);
    EXPECT_EQ(UserData.get("Life"), Value(5));
}

TEST_F(LifeManagerTest, StartingTheTimerCountsAtOnceWhatTheClockOwes) {
    // A record without "Life" loads 0 lives with no period running, which
    // the first tick fills. It comes as the timer starts: no screen reads 0
    // lives before it and the total after (the HUD and the buy-lives dialog).
    auto& kv = engine::KeyValueStore::instance();
    kv.remove("Life");
    kv.setString("LifeConsumeTime", "-1");
    kv.flush();
    UserDataLoader::load();
    ASSERT_EQ(UserData.get("Life"), Value(0));
    LifeManager::StartUpdateLife();
    EXPECT_EQ(UserData.get("Life"), Value(5)) << "before any frame";
    EXPECT_EQ(onDisk("Life"), "5");
}

TEST_F(LifeManagerTest, StartingTheTimerGivesNoLifeThatIsNotYetOwed) {
    setLives(3, static_cast<double>(now()) - 1799);
    LifeManager::StartUpdateLife();
    EXPECT_EQ(UserData.get("Life"), Value(3));
    step(300);  // 5 s: the period is over
    EXPECT_EQ(UserData.get("Life"), Value(4));
}

TEST_F(LifeManagerTest, UnlimitedLivesEndByFillingTheLivesAndClearingTheClocks) {
    for (const char* scene : {"WorldScene", "GameScene", ""}) {  // "": no running scene
        SCOPED_TRACE(scene);
        if (*scene) runningScene(scene);
        else gCurrentScene.reset();
        unlimitedLifeEnds = 0;
        UserData["UnlimitedLife"] = true;
        UserData["UnlimitedLifeStartTM"] = static_cast<double>(now()) - 3600;
        UserData["UnlimitedLifeTM"] = 3601;
        setLives(2, static_cast<double>(now()) - 99999);

        LifeManager::UpdateLife();  // one second left: no life comes back meanwhile
        EXPECT_EQ(UserData.get("Life"), Value(2));
        EXPECT_TRUE(UserData.on("UnlimitedLife"));
        EXPECT_EQ(unlimitedLifeEnds, 0);

        engine::clock::set(engine::clock::now() + 1);
        LifeManager::UpdateLife();
        EXPECT_EQ(UserData.get("Life"), Value(5));
        EXPECT_EQ(UserData.get("UnlimitedLife"), Value(false));
        EXPECT_EQ(onDisk("UnlimitedLife"), "false");
        EXPECT_EQ(onDisk("UnlimitedLifeTM"), "-1");
        EXPECT_EQ(onDisk("UnlimitedLifeStartTM"), "-1");
        EXPECT_EQ(onDisk("LifeConsumeTime"), "-1");
        EXPECT_EQ(onDisk("Life"), "5");
        // Whoever shows the lives (the map's HUD, while the map runs) is told once.
        EXPECT_EQ(unlimitedLifeEnds, 1);
    }
}

TEST_F(LifeManagerTest, UnlimitedLivesAddToARunningPeriodButNotToOneThatHasRunOut) {
    UserData["UnlimitedLifeTM"] = 3600;
    UserData["UnlimitedLifeStartTM"] = static_cast<double>(now() - 1800);
    LifeManager::addUnlimitedLife(3600, JF::UPLOAD_DATA);
    EXPECT_EQ(UserData.num("UnlimitedLifeTM"), 5400);
    EXPECT_EQ(UserData.num("UnlimitedLifeStartTM"), now());
    EXPECT_TRUE(UserData.on("UnlimitedLife"));
    UserData["UnlimitedLifeStartTM"] = static_cast<double>(now() - 99999);
    LifeManager::addUnlimitedLife(300, JF::NO_UPLOAD_DATA);
    EXPECT_EQ(UserData.num("UnlimitedLifeTM"), 300);
}

TEST_F(LifeManagerTest, ForeverLivesDoNotStopTheRegeneration) {
    UserData["UnlimitedLifeForever"] = true;
    setLives(2, static_cast<double>(now()) - 1800);
    LifeManager::UpdateLife();
    EXPECT_EQ(UserData.get("Life"), Value(3));
}

TEST_F(LifeManagerTest, AddingLivesIsHeldToZeroAndTheTotalAndFlushed) {
    UserData["Life"] = 0;
    LifeManager::addUserLife(-1);
    EXPECT_EQ(UserData.get("Life"), Value(0));
    UserData["Life"] = 4;
    LifeManager::addUserLife(3);
    EXPECT_EQ(UserData.get("Life"), Value(5));
    EXPECT_EQ(onDisk("Life"), "5");
    LifeManager::addUserLife(-2);
    EXPECT_EQ(onDisk("Life"), "3");
}

TEST_F(LifeManagerTest, ThePrizeWheelsAllowance) {
    struct Case {
        int level, used;
        bool available;
        long long left;
    };
    for (const Case& c : {Case{1, 0, false, 5}, Case{2, 4, true, 1}, Case{2, 5, false, 0}}) {
        UserData["Level"] = c.level;
        UserData["NumberOfLotteryUsedToday"] = c.used;
        EXPECT_EQ(LotteryManager::IsLotteryAvailable(), c.available) << c.level << "/" << c.used;
        EXPECT_EQ(LotteryManager::GetLotteryLeftNum(), c.left);
    }
    EXPECT_TRUE(LotteryManager::GetLotteryCDOver()) << "no stamp yet";
    UserData["LotteryRewardVideoPlayTM"] = static_cast<double>(now()) - 86400;
    EXPECT_FALSE(LotteryManager::GetLotteryCDOver());
    UserData["LotteryRewardVideoPlayTM"] = static_cast<double>(now()) - 86401;
    EXPECT_TRUE(LotteryManager::GetLotteryCDOver());
}

TEST_F(LifeManagerTest, DaysAwayChangeAt0800UTC) {
    // 2026-03-10 00:00:00 UTC, and an hour-and-minute helper on that date.
    const double midnight = 1773100800;
    auto at = [&](int day, int h, int m) { return midnight + day * 86400 + h * 3600 + m * 60; };
    struct Case {
        double quit, back;
        long long days;
    };
    const Case cases[] = {
        {at(0, 7, 59), at(0, 8, 1), 1},
        {at(0, 8, 1), at(1, 7, 59), 0},
        {at(0, 8, 0), at(3, 8, 0), 3},
        {at(0, 12, 0), at(0, 11, 0), 0},  // a quit time in the future
        {-1, at(0, 12, 0), 0},             // no quit time
    };
    for (const Case& c : cases) {
        engine::clock::set(c.back);
        TimeManager::getNetworkTime();  // the loading's stamp, now
        UserData["LastQuitTM"] = c.quit;
        EXPECT_EQ(TimeManager::GetLeaveDay(true), c.days) << c.quit << " -> " << c.back;
    }
    // The guard: no loading stamp, or the clock moved by more than a day since.
    UserData["LastQuitTM"] = at(0, 12, 0);
    engine::clock::set(at(5, 12, 0));
    GlobalData["CurrentTimestamp"] = -1;
    EXPECT_EQ(TimeManager::GetLeaveDay(true), 0);
    EXPECT_EQ(TimeManager::GetLeaveDay(false), 5);
    GlobalData["CurrentTimestamp"] = at(4, 11, 59);
    EXPECT_EQ(TimeManager::GetLeaveDay(true), 0);
    GlobalData["CurrentTimestamp"] = at(4, 12, 0);
    EXPECT_EQ(TimeManager::GetLeaveDay(true), 5);
}

}  // namespace
