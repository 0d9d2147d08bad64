/*
 * Drives AchievementManager through the globals it works on. A test sets counters in UserData and
 * calls updateAchievement, which refreshes the states in GlobalData.UserAchievements and returns
 * the kinds that have newly reached a tier. claimReward then pays a reached tier out and moves the
 * kind on to its next one. An update therefore has to run before a claim, and the tests check
 * memory, the saved file and the uploads after it.
 */
#include "Common/AchievementManager.h"
#include "Common/UserDataLoader.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"

using testsupport::GameDataTest;
using Outcome = AchievementClaim::Outcome;

namespace {

class AchievementManagerTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        UserDataLoader::init();
        LevelManager::initLevelList();
    }
    // Takes the kind first, then the tier, and looks the entry up at each call, so a check made
    // after another update reads the fresh state.
    const AchievementState& state(int k, int t) { return GlobalData.UserAchievements[k][t]; }
};

TEST_F(AchievementManagerTest, ProgressIsCountedAcrossKindsAndTiers) {
    UserData["StarNum"] = 39;
    EXPECT_EQ(AchievementManager::updateAchievement(), std::vector<int>{});
    // The first tier of kind 2 asks for 40 stars, so 39 / 40 gives 0.975, just short of a report.
    EXPECT_DOUBLE_EQ(state(2, 1).progress, 0.975);
    EXPECT_EQ(state(2, 1).collected, Value(39));

    UserData["StarNum"] = 40;
    UserData["Attendence"] = 2;  // both login-day ladders count it
    UserData["ShootBubbleNum"] = 499;
    // The answer holds kinds, not tiers, in ascending order. The 499 shots are still too few to
    // add a kind of their own.
    EXPECT_EQ(AchievementManager::updateAchievement(), (std::vector<int>{2, 7}));
    EXPECT_TRUE(UserData.get("Achievement2_1Achieved").isTrue());
    EXPECT_EQ(AchievementManager::updateAchievement(), std::vector<int>{}) << "reported once per run";
    EXPECT_EQ(AchievementManager::getAchievementAchievedNum(), 2);

    // Levels passed: the player's level when it is passed, else one less.
    UserData["Level"] = 12;
    AchievementManager::updateAchievement();
    // Level 12 is not passed yet, so 11 levels count; once it is marked passed below, 12 do.
    EXPECT_EQ(state(3, 1).collected, Value(11));
    gLevelList[12].passed = true;
    AchievementManager::updateAchievement();
    EXPECT_EQ(state(3, 1).collected, Value(12));
    EXPECT_TRUE(state(3, 1).achieved);  // the first tier is 10 levels

    // A kind past its last tier is done and drops out.
    UserData["Achievement4"] = gAchievementConfig.tierCount(4) + 1;
    // However large the counter, a kind whose tier number is past the last one reports nothing.
    UserData["ShootBubbleNum"] = 1e9;
    EXPECT_EQ(AchievementManager::updateAchievement(), std::vector<int>{});
    // The three are the first tiers of kinds 2, 7 and 3; the finished kind adds none.
    EXPECT_EQ(AchievementManager::getAchievementAchievedNum(), 3);
}

TEST_F(AchievementManagerTest, ClaimingMarksTheTierBeforeTheRewardAndOnlyOnce) {
    // The id becomes the prefix of each upload checked below.
    GlobalData["FacebookID"] = "fb42";
    UserData["StarNum"] = 100;
    AchievementManager::updateAchievement();
    // Progress is not capped at 1: 100 stars against 40 give 2.5.
    EXPECT_DOUBLE_EQ(state(2, 1).progress, 2.5);

    AchievementClaim claim = AchievementManager::claimReward(2, 1);
    EXPECT_EQ(claim.outcome, Outcome::Claimed);
    EXPECT_EQ(claim.reward, "ThreeBall");
    EXPECT_EQ(UserData.get("ThreeBall"), Value(3));
    EXPECT_EQ(UserData.get("Achievement2"), Value(2));
    EXPECT_TRUE(state(2, 1).rewarded);
    // Both the moved tier number and the reward must be on disk by the time the claim returns, not
    // just in memory.
    EXPECT_EQ(onDisk("Achievement2"), "2");
    EXPECT_EQ(onDisk("ThreeBall"), "3");
    // The next tier (70) is met already and reported at once.
    EXPECT_EQ(claim.newlyAchieved, std::vector<int>{2});
    EXPECT_TRUE(state(2, 2).achieved);
    // The flags went to the score server's single-key upload.
    EXPECT_EQ(uploads, (std::vector<std::string>{"fb42:Achievement2_1Achieved=true", "fb42:Achievement2_1Rewarded=true",
                                                 "fb42:Achievement2_2Achieved=true"}));

    // A second tap on the same tier gives nothing more.
    EXPECT_EQ(AchievementManager::claimReward(2, 1).outcome, Outcome::NotClaimable);
    EXPECT_EQ(UserData.get("ThreeBall"), Value(3));
    // A tier not yet reached can not be claimed either.
    EXPECT_EQ(AchievementManager::claimReward(2, 3).outcome, Outcome::NotClaimable);
    EXPECT_EQ(AchievementManager::claimReward(1, 1).outcome, Outcome::NotClaimable);
}

TEST_F(AchievementManagerTest, ALifeRewardWaitsWhileLivesAreFull) {
    UserData["Attendence"] = 2;
    AchievementManager::updateAchievement();
    // The rest of the test means something only if this tier pays a life, so a changed
    // configuration stops it here.
    ASSERT_EQ(gAchievementConfig.tier(7, 1)->Reward, "Life");
    AchievementClaim claim = AchievementManager::claimReward(7, 1);
    EXPECT_EQ(claim.outcome, Outcome::LivesFull);
    // A refused claim leaves the tier number and the rewarded flag alone, which is what lets the
    // player claim it later.
    EXPECT_EQ(UserData.get("Achievement7"), Value(1));
    EXPECT_FALSE(state(7, 1).rewarded);

    // With room for one more, the same claim goes through: 3 lives become 4.
    UserData["Life"] = 3;
    EXPECT_EQ(AchievementManager::claimReward(7, 1).outcome, Outcome::Claimed);
    EXPECT_EQ(UserData.get("Life"), Value(4));
    EXPECT_EQ(UserData.get("Achievement7"), Value(2));
}

TEST_F(AchievementManagerTest, DiamondsAreLeftToTheCallerAfterTheTierIsMarked) {
    int k = 2, t = 10;
    ASSERT_EQ(gAchievementConfig.tier(k, t)->Reward, "Diamond");
    // Puts the kind straight at tier 10 without claiming the nine before it.
    UserData["Achievement2"] = t;
    UserData["StarNum"] = 10000;
    AchievementManager::updateAchievement();
    AchievementClaim claim = AchievementManager::claimReward(k, t);
    EXPECT_EQ(claim.outcome, Outcome::Claimed);
    EXPECT_EQ(claim.amount, gAchievementConfig.tier(k, t)->RewardAmount);
    // The balance is unchanged: the claim only hands the amount back, so a caller that ignores it
    // would lose the player's diamonds, the tier being already marked.
    EXPECT_EQ(UserData.get("Gold"), Value(30)) << "provideDiamond of the scene's ui grants them";
    EXPECT_EQ(onDisk("Achievement2"), std::to_string(t + 1));
}

}  // namespace
