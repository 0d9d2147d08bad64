/*
 * Builds the booster table and compares its pack prices and texts with fixed values. The fixture
 * resets the global language around each test, because create() copies the texts of whichever
 * language is selected at that moment. Rows are found by id.
 */
#include "Conf/BoosterConfig.h"

#include <gtest/gtest.h>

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
    // Prices drop the fraction: ColorBall's second pack is 6 x 3 x 0.7 = 12.6 and costs 12.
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
        // packPrice takes the pack's index, 0 to 3; BuyCount only names the pack in the failure
        // message.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->packPrice(i), c.prices[i]) << c.id << " pack " << b->BuyCount[i];
    }
    EXPECT_EQ(config.find("Rocket"), nullptr);
}

TEST_F(BoosterConfigTest, TextsComeFromTheLanguageChosenBeforeTheTableIsBuilt) {
    // Built before the switch to German and looked at again after it, so a table that fetched its
    // texts late would fail the last check.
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

}  // namespace
