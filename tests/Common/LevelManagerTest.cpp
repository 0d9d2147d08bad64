/*
 * Checks how the level list is built, filled from its saved record and kept up to date by play.
 * initLevelList makes the locked list and loadLevelList then fills it from LevelData, so they run
 * in that order. The record joins its entries with "|", each holding level, passed, stars and
 * score, as in 1-1-3-870. RecordLevel appends such an entry; SaveInt writes a log of its own for
 * each name and also raises stars and scores in the record. StarNum in UserData is the total of
 * the stars loaded.
 */
#include "Common/LevelManager.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"

using testsupport::GameDataTest;

namespace {

class LevelManagerTest : public GameDataTest {
protected:
    // The next start with a saved record: the list from the level record.
    void startAgain() {
        // Drops whatever was not flushed, so the list is built from what really reached the disk.
        restartWithoutFlush();
        LevelManager::initLevelList();
        LevelManager::loadLevelList();
    }
};

TEST_F(LevelManagerTest, ANewInstallHasEveryLevelLockedWithoutAScore) {
    LevelManager::initLevelList();
    // Levels are numbered from 1, so 615 is both the size and the last valid index.
    ASSERT_EQ(gLevelList.size(), 615);
    for (int i : {1, 2, 615}) {
        EXPECT_FALSE(gLevelList[i].passed);
        EXPECT_EQ(gLevelList[i].star, 0);
        EXPECT_TRUE(gLevelList[i].locked);
        // -1 means no score yet. Once loadLevelList has run, a level without an entry has 0
        // instead.
        EXPECT_EQ(gLevelList[i].highScore, -1);
        EXPECT_EQ(gLevelList[i].scoreUploaded, false);
    }
    Config["OPEN_ALL_LEVEL"] = true;
    LevelManager::initLevelList();
    EXPECT_TRUE(gLevelList[1].locked);  // the map opens level 1 itself
    EXPECT_FALSE(gLevelList[2].locked);
    EXPECT_FALSE(gLevelList[615].locked);
}

TEST_F(LevelManagerTest, TheLevelRecordIsReadByPosition) {
    struct Row {
        int level;
        bool passed;
        int star;
        bool locked;
        long long highScore;
    };
    struct Case {
        std::optional<std::string> record;
        std::vector<Row> rows;
        // The total over the whole record, not just the rows listed: five entries with 1, 1, 1, 1
        // and 3 stars give 7.
        int starNum;
    };
    // Fields are split at each "-", so in 5-1-3--1 the fourth field is empty, and a field that is
    // no number gives a score of -1. In "x-y-z-w|" the bar at the end makes a second, empty entry,
    // which still opens level 2.
    const Case cases[] = {
        {std::nullopt, {{1, false, 0, true, 0}, {615, false, 0, true, 0}}, 0},
        {"1-1-3-870|2-1-2-640", {{1, true, 3, false, 870}, {2, true, 2, false, 640}, {3, false, 0, true, 0}}, 5},
        // The head number is not consulted: the first entry is level 1.
        {"7-1-3-100", {{1, true, 3, false, 100}, {7, false, 0, true, 0}}, 3},
        // A score of -1 splits at its sign and reads as no score.
        {"1-1-1-1|2-1-1-1|3-1-1-1|4-1-1-1|5-1-3--1", {{5, true, 3, false, -1}}, 7},
        // Not passed, but it has an entry: open.
        {"1-0-0-0", {{1, false, 0, false, 0}}, 0},
        {"x-y-z-w|", {{1, false, 0, false, -1}, {2, false, 0, false, -1}, {3, false, 0, true, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.value_or("no record"));
        if (c.record) GameSaver::saveString("LevelData", *c.record);
        else engine::KeyValueStore::instance().remove("LevelData");
        // Builds the list anew, so that nothing loaded for the previous case remains.
        LevelManager::initLevelList();
        LevelManager::loadLevelList();
        for (const Row& r : c.rows) {
            const LevelRow& row = gLevelList[r.level];
            EXPECT_EQ(row.passed, r.passed) << "level " << r.level;
            EXPECT_EQ(row.star, r.star) << "level " << r.level;
            EXPECT_EQ(row.locked, r.locked) << "level " << r.level;
            EXPECT_EQ(row.highScore, r.highScore) << "level " << r.level;
        }
        EXPECT_EQ(UserData.get("StarNum"), Value(c.starNum));
    }
}

TEST_F(LevelManagerTest, FirstPassesAndReplaysSurviveARestart) {
    LevelManager::initLevelList();
    // First passes are appended and flushed at once.
    LevelManager::RecordLevel(1, 1, 3, 1, 870, 0);
    LevelManager::RecordLevel(2, 1, 1, 1, 640, 0);
    EXPECT_EQ(onDisk("LevelData"), "1-1-3-870|2-1-1-640");

    // A replay of level 2 improves both; a worse replay of level 1 changes nothing.
    LevelManager::SaveInt("Star", 3, 2);
    LevelManager::SaveInt("HighScore", 900, 2);
    LevelManager::SaveInt("Star", 2, 1);
    // The log takes every save in order, the worse one too; the entry in LevelData changes only
    // when the new value is better, so level 1 keeps its 3 stars.
    EXPECT_EQ(onDisk("Star"), "2-3|1-2");
    EXPECT_EQ(onDisk("HighScore"), "2-900");
    EXPECT_EQ(onDisk("LevelData"), "1-1-3-870|2-1-3-900");

    startAgain();
    EXPECT_TRUE(gLevelList[2].passed);
    EXPECT_EQ(gLevelList[2].star, 3);
    EXPECT_EQ(gLevelList[2].highScore, 900);
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(UserData.get("StarNum"), Value(6));
}

TEST_F(LevelManagerTest, TheLastLevelIsReadBackAndNothingBeyondIt) {
    std::string record;
    // Writes 616 entries, one more than the list holds, with 2 stars and ten times the level as
    // score. Level 615 thus has 6150, and the stars add up to 615 * 2 = 1230 without the entry
    // beyond the end.
    for (int i = 1; i <= 616; ++i) record += (i > 1 ? "|" : "") + std::to_string(i) + "-1-2-" + std::to_string(i * 10);
    GameSaver::saveString("LevelData", record);
    startAgain();
    EXPECT_TRUE(gLevelList[615].passed);
    EXPECT_EQ(gLevelList[615].highScore, 6150);
    EXPECT_EQ(gLevelList.size(), 615);
    EXPECT_EQ(UserData.get("StarNum"), Value(1230));
}

TEST_F(LevelManagerTest, LogsAppendAndAnswerTheirFirstEntry) {
    LevelManager::SaveInt("Locked", 0, 4);
    EXPECT_EQ(onDisk("Locked"), "4-0");
    LevelManager::SaveInt("Locked", 1, 4);
    EXPECT_EQ(onDisk("Locked"), "4-0|4-1");
    // The search stops at the first entry for the level, so the 1 appended later is not seen. -1
    // answers both for a level without an entry and for a log never written.
    EXPECT_EQ(LevelManager::SelectInt("Locked", 4), 0);
    EXPECT_EQ(LevelManager::SelectInt("Locked", 5), -1);
    EXPECT_EQ(LevelManager::SelectInt("ScoreUploaded", 4), -1);
}

}  // namespace
