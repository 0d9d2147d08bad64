/*
 * Checks what the record steps of the loading write on a first run, what a later start reads back,
 * and which daily values it resets or counts on. start() drops unflushed state, loads, counts the
 * login and flushes, so two calls in a row act as two runs of the program over one store. The
 * upgrade and the developer switches are called directly, on a record that start() has made.
 * Values are read in memory through UserData and in the store through stored() and onDisk(),
 * because the copies may differ after a step.
 */
#include "LoadingScene/LoadingSteps.h"

#include <gtest/gtest.h>

#include "Common/TimeManager.h"
#include "GameDataFixture.h"

using testsupport::GameDataTest;

namespace {

class LoadingStepsTest : public GameDataTest {
protected:
    // One start of the program, as the loading screen runs the record steps.
    PlayerRecordLoad start() {
        // The restart comes first because it drops what is only in memory, so the load sees what
        // was flushed. The flush at the end keeps this start's own changes; without it the next
        // start() would lose them.
        restartWithoutFlush();
        PlayerRecordLoad r = loadPlayerRecord();
        if (r.firstRun) afterPlayerRecord();
        calculateAttendence();
        GameSaver::flush();  // a later save of the run flushes
        return r;
    }
    // Day 0 at the default hour is kT0 itself, as the 12 hours taken off and added cancel out.
    // setDay(2, 1) is kT0 + 37 h: 48 h for the days, 1 h for the hour, less 12 h.
    void setDay(int day, int hour = 12) { engine::clock::set(kT0 - 12 * 3600 + day * 86400 + hour * 3600); }
};

TEST_F(LoadingStepsTest, AFirstRunMakesARecordAndLaterStartsLoadIt) {
    PlayerRecordLoad first = start();
    EXPECT_TRUE(first.firstRun);
    EXPECT_EQ(first.currentLevel, 1);
    EXPECT_EQ(gLevelList.size(), 615);
    EXPECT_EQ(UserData.get("LoginCount"), Value(1));

    UserData.saveInt("Level", "Level", 3);
    // The stars of both levels add up: 3 and 2 make the StarNum of 5 expected after the second
    // start.
    LevelManager::RecordLevel(1, 1, 3, 1, 870, 0);
    LevelManager::RecordLevel(2, 1, 2, 1, 640, 0);
    PlayerRecordLoad second = start();
    EXPECT_FALSE(second.firstRun);
    EXPECT_EQ(second.currentLevel, 3);
    EXPECT_TRUE(gLevelList[2].passed);
    EXPECT_EQ(UserData.get("StarNum"), Value(5));
    EXPECT_EQ(UserData.get("LoginCount"), Value(2));
}

TEST_F(LoadingStepsTest, ThePrizeWheelsCountGoesBackOnlyWhenItsWindowIsOver) {
    start();
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 3);
    start();  // no stamp yet: back to 0 at every start
    EXPECT_EQ(UserData.get("NumberOfLotteryUsedToday"), Value(0));

    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 3);
    UserData.saveInt("LotteryRewardVideoPlayTM", "LotteryRewardVideoPlayTM", static_cast<double>(TimeManager::now()));
    // With a stamp the count is kept for 86400 seconds, the last one included: a start exactly a
    // day after the stamp still finds 3, and one second later it is back to 0.
    engine::clock::set(engine::clock::now() + 86400);
    start();
    EXPECT_EQ(UserData.get("NumberOfLotteryUsedToday"), Value(3));
    engine::clock::set(engine::clock::now() + 1);
    start();
    EXPECT_EQ(UserData.get("NumberOfLotteryUsedToday"), Value(0));
}

TEST_F(LoadingStepsTest, ConsecutiveLoginDaysFollowTheLocalCalendar) {
    asAndroid();  // where the analytics events go out
    // Made and the map entered on day 0.
    setDay(0);
    start();
    EXPECT_EQ(UserData.get("Attendence"), Value(0)) << "not counted before the map is entered";
    // On the first day the two copies differ: memory holds 0 while the disk already has 1. Only
    // after FirstEnter is cleared do later starts show the streak in memory.
    EXPECT_EQ(onDisk("Attendence"), "1");
    UserData.saveBool("FirstEnter", "FirstEnter", false);

    struct Visit {
        int day, hour;
        int attendence;
    };
    // Day 1 follows day 0 and gives 2, day 2 gives 3. A second visit on day 2 changes nothing,
    // even with the clock set back from 23 h to 1 h. Day 3 is missed, so day 4 begins again at 1,
    // and midnight of day 5 is enough for 2.
    const Visit visits[] = {{1, 9, 2}, {2, 23, 3}, {2, 1, 3}, {4, 12, 1}, {4, 18, 1}, {5, 0, 2}};
    for (const Visit& v : visits) {
        setDay(v.day, v.hour);
        start();
        EXPECT_EQ(UserData.get("Attendence"), Value(v.attendence)) << "day " << v.day << " " << v.hour << "h";
        EXPECT_EQ(UserData.get("LastLoginTM"), Value(static_cast<double>(TimeManager::now())));
        // A broken streak also moves its start: LoginStartTM must now fall on day 4.
        if (v.day == 4) {
            EXPECT_EQ(TimeManager::dayNumber(UserData.integer("LoginStartTM")), TimeManager::dayNumber(TimeManager::now()));
        }
    }
    // The first day's level is reported once a day after the first login.
    EXPECT_EQ(analyticsEvents(), std::vector<std::string>{"FirstDayPassLevelNum=1"});
}

TEST_F(LoadingStepsTest, TheLoginStreakUsesTheLocalDateNotUTC) {
    testsupport::EnvVar tokyo("TZ", "Asia/Tokyo");  // UTC+9
    setDay(0, 14);                                   // 23:00 in Tokyo
    start();
    UserData.saveBool("FirstEnter", "FirstEnter", false);
    // Just two hours pass between the starts, 14:00 to 16:00 UTC, so a count by UTC date or by
    // elapsed days would stay at 1.
    setDay(0, 16);  // 01:00 of the next date in Tokyo, the same UTC date
    start();
    EXPECT_EQ(UserData.get("Attendence"), Value(2));
}

TEST_F(LoadingStepsTest, OlderSavesAreBroughtUpToDate) {
    start();
    struct Case {
        int level;
        bool showEpisodeDlg;
        bool nextUnlocked;
    };
    for (const Case& c : {Case{60, true, false}, Case{61, false, true}}) {
        SCOPED_TRACE(c.level);
        // The flag and the locks of the first case must not leak into the second: 60 raises the
        // dialog flag and leaves 61 locked, 61 leaves the flag clear and opens 62.
        GlobalData.reset();
        LevelManager::initLevelList();
        UserData["Level"] = c.level;
        gLevelList[c.level].passed = true;
        updateNewFeatureUForOldVersionUsers();
        EXPECT_EQ(GlobalData.get("ShowEpisodeLockDlg").isTrue(), c.showEpisodeDlg);
        EXPECT_EQ(!gLevelList[c.level + 1].locked, c.nextUnlocked);
    }
    EXPECT_EQ(onDisk("Locked"), "61-0");

    // The old stock moves into its new name; a running beginner sale stays.
    UserData.saveInt("RandomFillOneSkill", "RandomFillOneSkill", 5);
    // The old stock replaces the new one and is not added to it: 5 becomes 3, not 8, and GoldBall
    // drops to 0.
    GameSaver::saveInt("GoldBall", 3);
    UserData.saveInt("OnSaleType", "OnSaleType", 1002);
    UserData.saveInt("OnSaleStartTM", "OnSaleStartTM", 1234);
    updateNewFeatureUForOldVersionUsers();
    EXPECT_EQ(UserData.get("RandomFillOneSkill"), Value(3));
    EXPECT_EQ(stored("GoldBall"), "0");
    EXPECT_EQ(UserData.get("OnSaleStartTM"), Value(1234));

    UserData.saveInt("OnSaleType", "OnSaleType", 4);  // a sale of an older version
    UserData.saveInt("OnSaleWaitTM", "OnSaleWaitTM", 99);
    updateNewFeatureUForOldVersionUsers();
    for (const char* key : {"OnSaleStartTM", "OnSaleWaitStartTM", "OnSaleWaitTM", "OnSaleType"})
        EXPECT_EQ(UserData.get(key), Value(-1)) << key;
}

TEST_F(LoadingStepsTest, APlayerWhoPassedTheLastLevelIsLeftAlone) {
    start();
    // Level 615 is the last in the list. Sale type 4 and a GoldBall stock are both changed by the
    // upgrade in the test above, so finding them untouched shows that it did nothing here.
    UserData["Level"] = 615;
    gLevelList[615].passed = true;
    UserData.saveInt("OnSaleType", "OnSaleType", 4);
    GameSaver::saveInt("GoldBall", 3);
    updateNewFeatureUForOldVersionUsers();
    EXPECT_EQ(UserData.get("OnSaleType"), Value(4));
    EXPECT_EQ(stored("GoldBall"), "3");
}

TEST_F(LoadingStepsTest, DeveloperSwitchesChangeTheRecordInMemoryOnly) {
    start();
    Config["NO_LIFE"] = true;
    Config["UNLIMITED_DIAMOND"] = true;
    Config["NO_DIAMOND"] = true;
    Config["START_LEVEL"] = 10;
    // The level is handed over by reference and must follow the record: START_LEVEL 10 marks level
    // 10 as passed with 3 stars and makes 11 the current one, while 12 stays locked.
    int current = 1;
    applyDeveloperSwitches(current);
    EXPECT_EQ(UserData.get("Life"), Value(0));
    EXPECT_EQ(UserData.get("Gold"), Value(0)) << "no diamonds wins over unlimited ones";
    EXPECT_EQ(UserData.get("Level"), Value(11));
    EXPECT_EQ(current, 11);
    EXPECT_TRUE(gLevelList[10].passed);
    EXPECT_EQ(gLevelList[10].star, 3);
    EXPECT_FALSE(gLevelList[11].locked);
    EXPECT_TRUE(gLevelList[12].locked);
    EXPECT_EQ(stored("Gold"), "30");
    EXPECT_EQ(stored("Level"), "1");

    Config["NO_DIAMOND"] = false;
    applyDeveloperSwitches(current);
    EXPECT_EQ(UserData.get("Gold"), Value(9999999));
}

TEST_F(LoadingStepsTest, WithSavingOffAnOldLayoutRecordIsReadOnceAndRewritten) {
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SAVE_DATA_EXIST", "true"}, {"Gold", "80"}, {"Level", "2"}, {"L1Passed", "true"}, {"L1Star", "2"},
             {"L1HighScore", "500"}, {"L1Locked", "false"}, {"Achievement2_1Achieved", "true"}})
        put(key, text);
    // The restart drops what is not flushed, so the old keys have to reach the disk before it.
    GameSaver::flush();
    restartWithoutFlush();
    Config["SAVE_DATA"] = false;

    PlayerRecordLoad r = loadPlayerRecord();
    // firstRun is true here although a record was found and its level 2 and 80 diamonds were taken
    // over, so the flag does not mean that the player is new.
    EXPECT_TRUE(r.firstRun) << "one more step";
    EXPECT_EQ(r.currentLevel, 2);
    EXPECT_EQ(UserData.get("Gold"), Value(80));
    EXPECT_EQ(UserData.get("Life"), Value(5)) << "missing: the new record's value";
    EXPECT_EQ(UserData.get("FirstEnter"), Value(false));
    EXPECT_EQ(UserData.get("SendLifeStringListToday"), Value("null"));
    EXPECT_TRUE(UserData.get("Achievement2_1Achieved").isTrue());
    EXPECT_TRUE(gLevelList[1].passed);
    EXPECT_EQ(gLevelList[1].star, 2);
    EXPECT_EQ(UserData.get("StarNum"), Value(2));
    // The separate L1 keys end up in one entry: level 1, passed, 2 stars, score 500.
    EXPECT_EQ(onDisk("LevelData"), "1-1-2-500");
    EXPECT_EQ(onDisk("SAVE_DATA_EXIST"), "false");
    EXPECT_EQ(onDisk("Gold"), "80");
}

}  // namespace
