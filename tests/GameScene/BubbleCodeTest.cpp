// The bubble code decoder: kinds, colours, group keys, extra settings and
// the link part, and the codes that are refused.
#include <gtest/gtest.h>

#include "GameScene/BubbleCode.h"

namespace {

struct Row {
    long long code;
    BubbleType type;
    ColorRule rule;
    int colorOrKey;  // the fixed colour, or the group key
    std::optional<int> lockGroup = std::nullopt;
};

class DecodesValidCodes : public ::testing::TestWithParam<Row> {};

TEST_P(DecodesValidCodes, IntoKindColourAndGroup) {
    const Row& r = GetParam();
    auto d = decodeBubbleCode(r.code);
    ASSERT_TRUE(d.bubble) << r.code << ": " << d.invalidReason;
    EXPECT_STREQ(typeName(d.bubble->type), typeName(r.type)) << r.code;
    EXPECT_EQ(d.bubble->colorRule, r.rule) << r.code;
    if (r.rule == ColorRule::Fixed) {
        EXPECT_EQ(d.bubble->color, r.colorOrKey) << r.code;
    }
    if (r.rule == ColorRule::Group) {
        EXPECT_EQ(d.bubble->groupKey, r.colorOrKey) << r.code;
    }
    EXPECT_EQ(d.bubble->lockGroup, r.lockGroup) << r.code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DecodesValidCodes,
    ::testing::Values(Row{1, BubbleType::BUBBLE, ColorRule::Fixed, 1}, Row{5, BubbleType::BUBBLE, ColorRule::Fixed, 5},
                      Row{9, BubbleType::BUBBLE, ColorRule::Bag, 0}, Row{10, BubbleType::BUBBLE, ColorRule::Group, 10},
                      Row{100, BubbleType::BUBBLE, ColorRule::Group, 100},
                      Row{109, BubbleType::ANIMAL_BUBBLE, ColorRule::Bag, 0},
                      Row{110, BubbleType::ANIMAL_BUBBLE, ColorRule::Group, 110},
                      Row{111, BubbleType::ANIMAL_BUBBLE, ColorRule::Group, 111},
                      Row{210, BubbleType::ICE_BUBBLE, ColorRule::Group, 210},
                      Row{303, BubbleType::VARY_BUBBLE, ColorRule::Fixed, 3},
                      Row{402, BubbleType::ADD_BUBBLE, ColorRule::Fixed, 2},
                      Row{501, BubbleType::DEC_BUBBLE, ColorRule::Fixed, 1},
                      Row{604, BubbleType::CHARGE_SKILL_BUBBLE, ColorRule::Fixed, 4},
                      Row{702, BubbleType::SKILL_BUBBLE, ColorRule::None, 0},
                      Row{805, BubbleType::MASK_BUBBLE, ColorRule::Fixed, 5},
                      Row{905, BubbleType::MASK_BUBBLE, ColorRule::Fixed, 5},
                      // The open twin shares its closed twin's group.
                      Row{815, BubbleType::MASK_BUBBLE, ColorRule::Group, 815},
                      Row{915, BubbleType::MASK_BUBBLE, ColorRule::Group, 815},
                      Row{1012, BubbleType::HIDE_BUBBLE, ColorRule::Group, 1012},
                      Row{1112, BubbleType::HIDE_BUBBLE, ColorRule::Group, 1012},
                      Row{1209, BubbleType::COLOR_CLOUD_BUBBLE, ColorRule::Bag, 0},
                      Row{5001, BubbleType::IRON_BUBBLE, ColorRule::None, 0},
                      Row{5005, BubbleType::CLOUD_BUBBLE, ColorRule::None, 0},
                      Row{5010, BubbleType::CANNON_BUBBLE, ColorRule::None, 0},
                      // Extra digits of kinds without settings are ignored.
                      Row{5110, BubbleType::CANNON_BUBBLE, ColorRule::None, 0},
                      // A blue chain piece of group 3, picture 1, turned by direction 2.
                      Row{121030003, BubbleType::CHAIN_BUBBLE, ColorRule::Fixed, 3, 3},
                      // A lock of group 2 over a bubble of group 10 keeps the group colour.
                      Row{231020010, BubbleType::LOCK_BUBBLE, ColorRule::Group, 10, 2},
                      // A link part without chain or lock still sets the lock group.
                      Row{50001, BubbleType::BUBBLE, ColorRule::Fixed, 1, 5},
                      Row{300010001, BubbleType::BUBBLE, ColorRule::Fixed, 1, 1}),
    [](const ::testing::TestParamInfo<Row>& info) { return "code" + std::to_string(info.param.code); });

TEST(BubbleCode, ExtraSettingsOfSpecialsAndLinks) {
    struct Case {
        long long code;
        int smokeWidth;
        bool smokeOn;
        int switchStatus;
        bool maskOn, hideOn;
        int skill;
    };
    const Case cases[] = {
        {5008, 0, false, 0, false, false, 0}, {6008, 0, true, 0, false, false, 0},
        {6208, 2, true, 0, false, false, 0},  {5109, 0, false, 1, false, false, 0},
        {5209, 0, false, 2, false, false, 0}, {805, 0, false, 0, true, false, 0},
        {905, 0, false, 0, false, false, 0},  {1003, 0, false, 0, false, true, 0},
        {1103, 0, false, 0, false, false, 0}, {701, 0, false, 0, false, false, 1},
        {704, 0, false, 0, false, false, 4},
    };
    for (const auto& c : cases) {
        auto b = decodeBubbleCode(c.code).bubble;
        ASSERT_TRUE(b) << c.code;
        EXPECT_EQ(b->smokeWidth, c.smokeWidth) << c.code;
        EXPECT_EQ(b->smokeEnable, c.smokeOn) << c.code;
        EXPECT_EQ(b->switchStatus, c.switchStatus) << c.code;
        EXPECT_EQ(b->maskOn, c.maskOn) << c.code;
        EXPECT_EQ(b->hideOn, c.hideOn) << c.code;
        EXPECT_EQ(b->skill, c.skill) << c.code;
    }
    auto chain = decodeBubbleCode(121030003).bubble;
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->linkType, 1);
    EXPECT_EQ(chain->direction, 2);
    EXPECT_EQ(chain->connection, 1);
    EXPECT_EQ(chain->kind, 3);
}

TEST(BubbleCode, RefusesCodesThatNameNoBubble) {
    const long long invalid[] = {
        0, -1,                     // no bubble
        6, 7, 8, 106, 208, 1207,   // colour offsets 6 to 8
        1301, 2500, 4999,          // kinds between the ranges
        705, 799,                  // skill offsets beyond wind
        5000, 5011, 5099,          // special kinds beyond 01 to 10
        7008, 9108,                // a smoke switch other than 0 or 1
        5009, 5309,                // a switch state other than 1 or 2
        140000001, 100000001,      // a chain picture outside 1 to 3
        240000001,                 // the same on a lock
        10000, 1230000,            // a link part without a kind
    };
    for (long long code : invalid) {
        auto d = decodeBubbleCode(code);
        EXPECT_FALSE(d.bubble) << code;
        EXPECT_FALSE(d.invalidReason.empty()) << code;
    }
}

// The skill index is what the launcher's buttons (401..404), the bottles and
// the guide line colour go by; the name is what a skill bubble holds, and
// the landing picks the blast from it. A shifted or swapped entry would arm
// one skill and fire another.
TEST(BubbleCode, SkillNamesAndIndicesGoBothWays) {
    const char* names[] = {"fire", "flash", "ice", "wind"};
    const char* standby[] = {"FireSkillStandby", "FlashSkillStandby", "IceSkillStandby", "WindSkillStandby"};
    for (int skill = 1; skill <= 4; ++skill) {
        EXPECT_STREQ(skillName(skill), names[skill - 1]) << skill;
        EXPECT_STREQ(skillStandbyAnim(skill), standby[skill - 1]) << skill;
        EXPECT_EQ(skillIndex(names[skill - 1]), skill) << skill;
    }
    for (int outside : {-1, 0, 5}) {
        EXPECT_STREQ(skillName(outside), "") << outside;
        EXPECT_STREQ(skillStandbyAnim(outside), "") << outside;
    }
    for (const char* other : {"", "Fire", "fire ", "thunder", "FireSkillStandby"})
        EXPECT_EQ(skillIndex(other), 0) << other;
}

}  // namespace
