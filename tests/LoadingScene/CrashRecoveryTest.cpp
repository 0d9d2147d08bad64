// A start, a first pass and a purchase of diamonds, then the process is
// killed outright: the next start must find exactly what was flushed.
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "KilledChild.h"
#include "LoadingScene/LoadingSteps.h"

using testsupport::GameDataTest;

namespace {

class CrashRecoveryTest : public GameDataTest {};

// The child's run: a fresh store in the data directory, a first start, a
// first pass of level 1 and a diamond balance (both flushed), then changes
// left pending. Then it is ready to be killed.
char childRun(const std::string& dataDir) {
    engine::files::setWritablePath(dataDir);
    auto& kv = engine::KeyValueStore::instance();
    kv.open(dataDir + "/" + engine::KeyValueStore::fileName());
    Config.reset();
    AdConfig.reset();
    GlobalData.reset();
    gBoosterConfig = BoosterConfig::create();
    gAchievementConfig = AchievementConfig::create();
    UserData.reset();
    LevelManager::reset();

    PlayerRecordLoad start = loadPlayerRecord();
    if (start.firstRun) afterPlayerRecord();
    calculateAttendence();
    // The level rules record a first pass: the record and the level record.
    gLevelList[1].passed = true;
    gLevelList[1].star = 3;
    gLevelList[1].highScore = 870;
    LevelManager::RecordLevel(1, 1, 3, 1, 870, 0);
    UserData.saveInt("Level", "Level", 2);
    UserData.saveInt("Gold", "Gold", 55);
    // Not flushed: lost with the process.
    UserData.saveInt("Gold", "Gold", 999, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("Life", "Life", 1, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    GameSaver::saveString("LevelData", "1-1-3-870|2-1-3-999", JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);

    return 'k';
}

TEST_F(CrashRecoveryTest, TheNextStartLoadsExactlyWhatWasFlushed) {
    // The child opens its own connection; this process holds none meanwhile.
    engine::KeyValueStore::instance().reset();
    const std::string path = dir.path();
    const auto child = testsupport::runUntilToldThenKill([&] { return childRun(path); }, std::chrono::seconds(20));
    ASSERT_TRUE(child.told) << "the child did not reach its end";
    ASSERT_TRUE(child.killed);

    // The next start.
    restartWithoutFlush();
    PlayerRecordLoad next = loadPlayerRecord();
    EXPECT_FALSE(next.firstRun);
    EXPECT_EQ(next.currentLevel, 2);
    EXPECT_EQ(UserData.get("Gold"), Value(55));
    EXPECT_EQ(UserData.get("Life"), Value(5));
    EXPECT_EQ(UserData.get("LoginCount"), Value(2));
    EXPECT_EQ(UserData.get("Music"), Value(true)) << "the new record reached the disk with the first flush";
    EXPECT_TRUE(gLevelList[1].passed);
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(gLevelList[1].highScore, 870);
    EXPECT_FALSE(gLevelList[1].locked);
    EXPECT_FALSE(gLevelList[2].passed);
    EXPECT_TRUE(gLevelList[2].locked);
    EXPECT_EQ(UserData.get("StarNum"), Value(3));
}

}  // namespace
