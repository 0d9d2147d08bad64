/*
 * Walks the whole achievement table that create() builds, checking that kinds and tiers exist
 * before comparing neighbouring tiers. Rewards are looked up in a booster table, so both tables
 * must agree on reward names. The fixed values at the end pin single rows.
 */
#include "Conf/AchievementConfig.h"

#include <gtest/gtest.h>

#include "Conf/BoosterConfig.h"
#include "Lang/Language.h"

namespace {

TEST(AchievementConfig, EveryLadderClimbsAndRewardsSomethingTheGameKnows) {
    AchievementConfig config = AchievementConfig::create();
    ASSERT_EQ(config.kindCount(), 8);
    EXPECT_EQ(config.tierCount(1), 0);
    BoosterConfig boosters = BoosterConfig::create();
    for (int k = 2; k <= 8; ++k) {
        ASSERT_GT(config.tierCount(k), 0) << k;
        // Starts again at 0 for each kind, so a first tier must ask for more than nothing, and an
        // equal amount fails like a smaller one.
        double last = 0;
        for (int t = 1; t <= config.tierCount(k); ++t) {
            const AchievementTier& tier = *config.tier(k, t);
            EXPECT_GT(tier.ObjectAmount, last) << k << "/" << t;
            last = tier.ObjectAmount;
            EXPECT_GT(tier.RewardAmount, 0);
            // A name the booster table lacks gives a null pointer, hence the find before Type is
            // read.
            bool known = tier.Reward == "Life" || tier.Reward == "Diamond" ||
                         (boosters.find(tier.Reward) && boosters.find(tier.Reward)->Type != "Skill");
            EXPECT_TRUE(known) << tier.Reward;
            if (tier.Reward == "Life") {
                EXPECT_EQ(tier.RewardAmount, 1) << "lives come one at a time";
            }
            EXPECT_FALSE(tier.Name.empty());
        }
    }
    // The stars: the given first tiers, the most stars there are last.
    EXPECT_EQ(config.tier(2, 1)->ObjectAmount, 40);
    EXPECT_EQ(config.tier(2, 3)->Reward, "DragonEgg");
    EXPECT_EQ(config.tier(2, 7)->ObjectAmount, 450);
    // Three stars for each of 615 levels, 1845 in all.
    EXPECT_EQ(config.tier(2, config.tierCount(2))->ObjectAmount, 615 * 3);
    EXPECT_EQ(config.tier(3, config.tierCount(3))->ObjectAmount, 615);
    EXPECT_EQ(config.tier(2, 1)->Desc, "Collect 40 stars");
    EXPECT_EQ(config.tier(3, 1)->Desc, "Clear Level 10");
    EXPECT_EQ(config.tier(2, 1)->Name, "Shoot for the stars");
    EXPECT_EQ(config.tier(2, 1)->RewardIcon, "chengjiujiangli_3qiutihuan");
    EXPECT_EQ(config.tier(9, 1), nullptr);
    EXPECT_EQ(config.tier(2, 0), nullptr);
}

}  // namespace
