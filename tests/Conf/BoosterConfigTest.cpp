#include "Conf/BoosterConfig.h"

#include <gtest/gtest.h>

#include "Conf/AchievementConfig.h"
#include "Lang/Language.h"

namespace {

class BoosterConfigTest : public ::testing::Test {
protected:
    void SetUp() override { gLanguage.reset(); }
    void TearDown() override { gLanguage.reset(); }
};

TEST_F(BoosterConfigTest, PackPricesForEveryBoosterAndSize) {
    struct Case {
        const char* id;
        std::array<int, 4> prices;
    };
    const Case cases[] = {
        {"ThreeBall", {4, 8, 21, 39}},
        {"GuideLine", {9, 18, 48, 89}},
        {"ColorBall", {6, 12, 32, 59}},
        {"DragonEgg", {30, 62, 162, 297}},  // 30 x 3 x 0.7 lies just below 63
        {"Add5Ball", {6, 12, 32, 59}},
        {"RandomFillOneSkill", {2, 4, 10, 19}},
        {"Fire", {4, 8, 21, 39}},
        {"Flash", {4, 8, 21, 39}},
        {"Ice", {4, 8, 21, 39}},
        {"Wind", {4, 8, 21, 39}},
    };
    BoosterConfig config = BoosterConfig::create();
    ASSERT_EQ(config.Booster.size(), 10u);
    for (const Case& c : cases) {
        const BoosterEntry* b = config.find(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->packPrice(i), c.prices[i]) << c.id << " pack " << b->BuyCount[i];
    }
    EXPECT_EQ(config.find("Rocket"), nullptr);
}

TEST_F(BoosterConfigTest, TextsComeFromTheLanguageChosenBeforeTheTableIsBuilt) {
    BoosterConfig english = BoosterConfig::create();
    EXPECT_EQ(english.find("DragonEgg")->Name, "Phoenix Egg");
    EXPECT_EQ(english.find("Fire")->Desc, "Fill Skill Bottle!");
    EXPECT_EQ(english.find("Fire")->Type, "Skill");
    EXPECT_EQ(english.find("DragonEgg")->InitNum, 1);
    EXPECT_EQ(english.find("DragonEgg")->UnlockLevel, 24);

    gLanguage.select(Language::German);
    BoosterConfig german = BoosterConfig::create();
    EXPECT_EQ(german.find("DragonEgg")->Name, German()["Booster4Name"]);
    EXPECT_NE(german.find("DragonEgg")->Name, "Phoenix Egg");
    EXPECT_EQ(english.find("DragonEgg")->Name, "Phoenix Egg") << "a built table keeps what it read";
}

TEST_F(BoosterConfigTest, EveryLadderClimbsAndRewardsSomethingTheGameKnows) {
    AchievementConfig config = AchievementConfig::create();
    ASSERT_EQ(config.kindCount(), 8);
    EXPECT_EQ(config.tierCount(1), 0);
    BoosterConfig boosters = BoosterConfig::create();
    for (int k = 2; k <= 8; ++k) {
        ASSERT_GT(config.tierCount(k), 0) << k;
        double last = 0;
        for (int t = 1; t <= config.tierCount(k); ++t) {
            const AchievementTier& tier = *config.tier(k, t);
            EXPECT_GT(tier.ObjectAmount, last) << k << "/" << t;
            last = tier.ObjectAmount;
            EXPECT_GT(tier.RewardAmount, 0);
            bool known = tier.Reward == "Life" || tier.Reward == "Diamond" ||
                         (boosters.find(tier.Reward) && boosters.find(tier.Reward)->Type != "Skill");
            EXPECT_TRUE(known) << tier.Reward;
            if (tier.Reward == "Life") EXPECT_EQ(tier.RewardAmount, 1) << "lives come one at a time";
            EXPECT_FALSE(tier.Name.empty());
        }
    }
    // The stars: the given first tiers, the most stars there are last.
    EXPECT_EQ(config.tier(2, 1)->ObjectAmount, 40);
    EXPECT_EQ(config.tier(2, 3)->Reward, "DragonEgg");
    EXPECT_EQ(config.tier(2, 7)->ObjectAmount, 450);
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
