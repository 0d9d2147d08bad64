/*
 * Checks the prize wheel from the draw to the granted prize. A draw from 1 to 100 is mapped to a
 * segment through cumulative shares, a segment to the wheel's angle, and the angle back to the
 * segment. A prize is first recorded and later granted from that record, as diamonds or as minutes
 * of unlimited lives. The daily allowance is renewed by a step of the loading, which compares the
 * clock with a stored stamp.
 */
#include "Common/LotteryManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Common/GameSaver.h"
#include "Common/UserDataLoader.h"
#include "GameDataFixture.h"
#include "LoadingScene/LoadingSteps.h"

using testsupport::GameDataTest;

namespace {

// Runs the base set-up first and then UserDataLoader::init(), so the tests start from the loader's
// initial player record.
class LotteryManagerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
    }
};

// A draw belongs to the first segment whose cumulative share reaches it. The steps of the table
// are 2, 88, 1, 7, 1, 1, 0 and 0, so a draw of 100 stops at segment 6, and segments 7 and 8 cannot
// come up.
TEST_F(LotteryManagerTest, EachDrawGivesTheSegmentOfItsShareAndEachAngleGivesItsSegmentBack) {
    const auto P = LotteryManager::cumulativePercent();
    EXPECT_EQ(P, (std::array<int, 8>{2, 90, 91, 98, 99, 100, 100, 100}));
    for (int r = 1; r <= 100; ++r) {
        const int want = r <= 2 ? 1 : r <= 90 ? 2 : r == 91 ? 3 : r <= 98 ? 4 : r == 99 ? 5 : 6;
        EXPECT_EQ(LotteryManager::segmentOf(r, P), want) << "r " << r;
    }
    // Segments lie 45 degrees apart, from 337.5 for the first down to 22.5 for the eighth. The way
    // back has to agree, or the wheel would stop on one prize and give another.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(LotteryManager::targetAngle(i), 382.5 - 45 * i);
        EXPECT_EQ(LotteryManager::prizeIndexOfAngle(LotteryManager::targetAngle(i)), i) << "segment " << i;
    }
    // Shares that add up to less than 100: a draw above them lands on 0,
    // which is segment 1.
    const std::array<int, 8> short_{10, 20, 30, 40, 50, 60, 70, 80};
    EXPECT_EQ(LotteryManager::segmentOf(81, short_), 0);
    // Segment 0 does not follow the formula: 382.5 is the same direction as 22.5, which belongs to
    // segment 8.
    EXPECT_EQ(LotteryManager::targetAngle(0), 0);
    EXPECT_EQ(LotteryManager::prizeIndexOfAngle(0), 1);
    // Odd segments give minutes of unlimited lives, even ones diamonds.
    auto p5 = LotteryManager::prizeOf(5), p6 = LotteryManager::prizeOf(6);
    EXPECT_TRUE(p5.lives);
    EXPECT_EQ(p5.num, 15);
    EXPECT_FALSE(p6.lives);
    EXPECT_EQ(p6.num, 10);
}

TEST_F(LotteryManagerTest, ManyDrawsFollowTheWeightsOfTheTable) {
    LotteryDraw draw(20261228);
    const auto P = LotteryManager::cumulativePercent();
    constexpr int kSpins = 200000;
    // Slots 1 to 8 count the segments; slot 0 catches draws above the last cumulative share and
    // must stay empty.
    std::array<int, 9> count{};
    for (int k = 0; k < kSpins; ++k) {
        const int r = draw.draw();
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 100);
        ++count[static_cast<size_t>(LotteryManager::segmentOf(r, P))];
    }
    for (int i = 1; i <= 8; ++i) {
        const double p = Config.LotteryGift[static_cast<size_t>(i - 1)].Probability / 100.0;
        // For a share of 88 percent this gives 176000 expected hits and a sigma of about 145, so a
        // deviation of up to about 727 passes.
        const double expected = kSpins * p, sigma = std::sqrt(kSpins * p * (1 - p));
        if (p == 0) {
            EXPECT_EQ(count[static_cast<size_t>(i)], 0) << "segment " << i << " never comes up";
            continue;
        }
        // Five standard deviations: a fair draw fails this about once in
        // two million segments; a wrong table or mapping fails it always.
        EXPECT_NEAR(count[static_cast<size_t>(i)], expected, 5 * sigma) << "segment " << i;
    }
    EXPECT_EQ(count[0], 0);
}

// Granting has to clear the record along with paying it out, since a record left behind would pay
// again on the next call or after a restart.
TEST_F(LotteryManagerTest, ARecordedPrizeIsGrantedExactlyOnce) {
    UserData.saveInt("Gold", "Gold", 7);
    LotteryManager::RecordPrize(6);
    ASSERT_TRUE(LotteryManager::RecordedPrize());
    EXPECT_EQ(LotteryManager::RecordedPrize()->num, 10);
    auto granted = LotteryManager::GrantRecordedPrize();
    ASSERT_TRUE(granted);
    EXPECT_EQ(UserData.integer("Gold"), 17);
    EXPECT_FALSE(LotteryManager::GrantRecordedPrize()) << "never twice";
    EXPECT_EQ(UserData.integer("Gold"), 17);
    // The test itself flushes nothing after the grant, so what is read below must have been
    // written by GrantRecordedPrize().
    restartWithoutFlush();
    EXPECT_EQ(GameSaver::readInt("Gold"), 17.0) << "granted and cleared in one flush";
    EXPECT_FALSE(LotteryManager::RecordedPrize());
}

TEST_F(LotteryManagerTest, MinutesOfUnlimitedLivesAreNotRoundedAwayAndAddToARunningPeriod) {
    UserData.saveInt("Life", "Life", 1);
    LotteryManager::RecordPrize(1);  // 5 minutes
    LotteryManager::GrantRecordedPrize();
    EXPECT_TRUE(UserData.on("UnlimitedLife"));
    EXPECT_EQ(UserData.num("UnlimitedLifeTM"), 300);
    EXPECT_EQ(UserData.num("Life"), UserData.num("LifeTotal"));
    // 100 of the 300 seconds have passed. The next prize adds 600 to the 200 left and sets the
    // start to now; keeping the old start would count the 100 seconds twice.
    engine::clock::set(kT0 + 100);
    LotteryManager::RecordPrize(3);  // 10 minutes on the 200 s left
    LotteryManager::GrantRecordedPrize();
    EXPECT_EQ(UserData.num("UnlimitedLifeTM"), 800);
    EXPECT_EQ(UserData.num("UnlimitedLifeStartTM"), kT0 + 100);
}

// The stamp must be more than 86400 seconds old, and the count is reset by afterPlayerRecord(),
// not by the passing of time alone.
TEST_F(LotteryManagerTest, TheAllowanceStartsAgainAtTheFirstStartADayAfterItsStamp) {
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 5);
    UserData.saveInt("LotteryRewardVideoPlayTM", "LotteryRewardVideoPlayTM", kT0);
    EXPECT_FALSE(LotteryManager::IsLotteryAvailable());
    engine::clock::set(kT0 + 86400);
    afterPlayerRecord();
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 5) << "exactly a day is not more than a day";
    engine::clock::set(kT0 + 86401);
    afterPlayerRecord();
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 0);
    // A count of 0 is not enough: the wheel also needs level 2.
    UserData["Level"] = 2;
    EXPECT_TRUE(LotteryManager::IsLotteryAvailable());
    EXPECT_EQ(LotteryManager::GetLotteryLeftNum(), 5);
}

}  // namespace
