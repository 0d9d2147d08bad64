#include "Common/TaskMgr.h"

#include <gtest/gtest.h>

#include "Common/GameSaver.h"
#include "Common/UserDataLoader.h"
#include "GameDataFixture.h"
#include "support/LogCapture.h"

using testsupport::GameDataTest;

namespace {

constexpr double T = 259200;

class TaskMgrTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
        UserData["FirstLoginTM"] = kT0;
        tasks().reset();
    }
    static TaskMgr& tasks() { return TaskMgr::getInstance(); }
    // `e` seconds after the first login, at `level`.
    void at(double e, int level) {
        engine::clock::set(kT0 + e);
        UserData["Level"] = level;
    }
    static std::string storedFlags() { return GameSaver::readString("GemTask").value_or("(none)"); }
};

TEST_F(TaskMgrTest, TheStepFollowsTheWindowAndTheLevelAtEveryBound) {
    // Levels around each bound; a step's last level passed still shows it.
    const int levels[] = {1, 31, 32, 61, 62, 91, 92};
    struct Row {
        double e;
        int steps[7];
    };
    const Row rows[] = {
        {0, {1, 1, 2, 2, 3, 3, 1}},         {T - 1, {1, 1, 2, 2, 3, 3, 1}},
        {T, {2, 2, 2, 2, 3, 3, 1}},         {2 * T - 1, {2, 2, 2, 2, 3, 3, 1}},
        {2 * T, {3, 3, 3, 3, 3, 3, 3}},     {3 * T - 1, {3, 3, 3, 3, 3, 3, 3}},
        {3 * T, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& row : rows)
        for (int k = 0; k < 7; ++k) {
            at(row.e, levels[k]);
            EXPECT_EQ(tasks().getGemTaskCurrentStep(), row.steps[k]) << "e " << row.e << ", Level " << levels[k];
            EXPECT_EQ(tasks().step, row.steps[k]);
        }
}

TEST_F(TaskMgrTest, TheRemainingTimeUsesTheStoredStepUntilTheNextComputation) {
    at(100000, 40);
    EXPECT_EQ(tasks().getTaskRemainTime(), 2 * T - 100000) << "a fresh step when none is stored";
    // The player reaches step 3; the stored step holds until it is computed again.
    at(100000, 70);
    EXPECT_EQ(tasks().getTaskRemainTime(), 2 * T - 100000);
    tasks().getGemTaskCurrentStep();
    EXPECT_EQ(tasks().getTaskRemainTime(), 3 * T - 100000);
    // Past the programme: step 1 and negative for good.
    at(3 * T, 40);
    tasks().getGemTaskCurrentStep();
    EXPECT_LT(tasks().getTaskRemainTime(), 0);
    // Above level 92 in the second window: step 1, whose time has run out.
    at(T + 5, 95);
    tasks().getGemTaskCurrentStep();
    EXPECT_LT(tasks().getTaskRemainTime(), 0);
}

TEST_F(TaskMgrTest, EachTaskCountsTwentyPercentPerLevelOfItsSpanAndIsDoneOnceItsLevelIsPassed) {
    struct Case {
        int level, n, step;
        double percent;
        bool done;
    };
    const Case cases[] = {
        {8, 1, 1, 100, true},  {8, 2, 1, 40, false}, {8, 3, 1, 0, false},   // 7 passed
        {40, 1, 2, 100, true}, {40, 2, 2, 80, false},                       // 39 passed: rows 7, 8
        {6, 2, 1, 0, false},   {7, 2, 1, 20, false}, {10, 2, 1, 80, false}, {11, 2, 1, 100, true},
        {91, 6, 3, 100, true}, {90, 6, 3, 80, false},
    };
    for (const auto& c : cases) {
        UserData["Level"] = c.level;
        auto p = tasks().getTaskPrecent(c.n, c.step);
        EXPECT_DOUBLE_EQ(p.percent, c.percent) << "Level " << c.level << ", task " << c.n << " of step " << c.step;
        EXPECT_EQ(p.done, c.done) << "Level " << c.level << ", task " << c.n << " of step " << c.step;
    }
    // The HUD's bar over the step, in fractions, not capped here.
    UserData["Level"] = 8;
    EXPECT_NEAR(tasks().getGemTaskAllPrecent(1), 8.0 / 30 * 100, 1e-9);
    UserData["Level"] = 40;
    EXPECT_NEAR(tasks().getGemTaskAllPrecent(2), 10.0 / 30 * 100, 1e-9);
    UserData["Level"] = 150;
    EXPECT_EQ(tasks().getGemTaskAllPrecent(1), 100);
}

TEST_F(TaskMgrTest, TheStepsHoldSixRowsEachAndTheNeedsCountDownToZero) {
    const int firstLevels[] = {5, 35, 65};
    for (int s = 1; s <= 3; ++s) {
        auto rows = tasks().getStepDataBy(s);
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows.front().level, firstLevels[s - 1]);
        EXPECT_EQ(rows.back().level, firstLevels[s - 1] + 25);
    }
    EXPECT_TRUE(tasks().getStepDataBy(0).empty());
    EXPECT_TRUE(tasks().getStepDataBy(4).empty());
    UserData["Level"] = 3;
    EXPECT_EQ(tasks().getFinishCurrentLevelNeedLev(1), 3);
    UserData["Level"] = 6;
    EXPECT_EQ(tasks().getFinishCurrentLevelNeedLev(1), 0);
    UserData["Level"] = 20;
    EXPECT_EQ(tasks().getFinishCurrentLevelNeedLev(1), 0);
    EXPECT_EQ(tasks().getRewradCountByLevel(1), 1);
    EXPECT_EQ(tasks().getRewradCountByLevel(0), 0);
    EXPECT_EQ(tasks().getRewradCountByLevel(19), 0);
}

TEST_F(TaskMgrTest, AClaimStoresItsRowAndKeepsEveryOtherFlag) {
    EXPECT_EQ(tasks().getGemTaskDate(), TaskMgr::Flags{}) << "no key: nothing claimed";
    EXPECT_EQ(tasks().getCurrentGemTask(), 1);
    tasks().afterGetGemTaskLevel(1);
    EXPECT_EQ(storedFlags(), "1,1|2,0|3,0|4,0|5,0|6,0|7,0|8,0|9,0|10,0|11,0|12,0|13,0|14,0|15,0|16,0|17,0|18,0|");
    tasks().afterGetGemTaskLevel(3);
    auto flags = tasks().getGemTaskDate();
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(flags[static_cast<size_t>(k - 1)], k == 1 || k == 3) << "row " << k;
    EXPECT_EQ(tasks().getCurrentGemTask(), 2);
    // Flushed: a restart without a flush keeps it.
    restartWithoutFlush();
    EXPECT_EQ(TaskMgr::getInstance().getGemTaskDate(), flags);
    // All claimed.
    for (int k = 1; k <= 18; ++k) tasks().afterGetGemTaskLevel(k);
    EXPECT_EQ(tasks().getCurrentGemTask(), -1);
    // Round trip of the text.
    EXPECT_EQ(TaskMgr::decodeFlags(TaskMgr::encodeFlags(flags)), flags);
}

TEST_F(TaskMgrTest, ADamagedTextIsLoggedAndCostsOnlyItsOwnRows) {
    testsupport::LogCapture log;
    // Row 2's entry is missing, row 4's is damaged: rows 3 and 5 keep their
    // own flags rather than moving up.
    GameSaver::saveString("GemTask", "1,1|3,1|4,x|5,1|junk|", JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    auto flags = tasks().getGemTaskDate();
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[3]);
    EXPECT_TRUE(flags[4]);
    EXPECT_EQ(log.count("GemTask"), 1u);
    // A claim rebuilds all 18 entries, keeping what was readable.
    tasks().afterGetGemTaskLevel(2);
    EXPECT_EQ(storedFlags().substr(0, 20), "1,1|2,1|3,1|4,0|5,1|");
}

}  // namespace
