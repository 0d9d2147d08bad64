// The landing: the branch each kind of shot takes, the hazards beside it,
// the combo, the ripple through its neighbours and the board moving up.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BoardRulesFixture.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2, B = 3, G = 4;
constexpr long long FIRE = 701, DEATH = 5004, THORN = 5003, CLOUD = 5005, EMPTY_SKILL = 5006, SMOKE = 5008;
constexpr long long SWITCH_OPEN = 5109, SWITCH_CLOSED = 5209, HIDDEN_RED = 1001;

struct BranchCase {
    const char* name;
    Rows rows;
    bool rainbow, egg;
    long long shot;
    Cell cell;
    std::vector<Cell> left;
    int combo;       // after the turn, from 0
    int usageSlot;   // the booster use counted, or 0
};

class ShotKinds : public BoardRulesTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(ShotKinds, TakeTheirBranch) {
    const BranchCase& b = GetParam();
    startLevel(b.rows);
    g.colorBallUsed = b.rainbow;
    g.dragonEggUsed = b.egg;
    land(b.shot, b.cell);
    ASSERT_TRUE(settle()) << b.name;
    EXPECT_EQ(occupied(), b.left) << b.name;
    EXPECT_EQ(g.combo, b.combo) << b.name;
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_EQ(g.booster_usage[static_cast<size_t>(slot)], slot == b.usageSlot ? 1 : 0) << b.name << " slot " << slot;
    EXPECT_FALSE(g.colorBallUsed || g.dragonEggUsed || g.btnSkillUsed) << b.name;
}

INSTANTIATE_TEST_SUITE_P(
    Branches, ShotKinds,
    ::testing::Values(
        // A plain shot matches its own colour only; the drop adds 1.
        BranchCase{"plain", {{Y, Y, R, R}}, false, false, R, {1, 5}, {{1, 1}, {1, 2}}, 1, 0},
        // The rainbow bursts its neighbour's group whatever its size and
        // colour; the landing and the drop add 1 each.
        BranchCase{"rainbow", {{Y, Y, 0, R}}, true, false, R, {2, 2}, {{1, 4}}, 2, 1},
        BranchCase{"rainbow beside nothing coloured", {{5001}}, true, false, R, {2, 1}, {{1, 1}}, 2, 1},
        // The egg makes no match and no check; after its second its band
        // takes the rows around it.
        BranchCase{"phoenix egg", {{R, R}}, false, true, R, {1, 3}, {}, 2, 4},
        // An armed skill goes off where it lands, not matching: the fire's
        // rings take the pair beside it.
        BranchCase{"armed skill", {{R, R}}, false, false, FIRE, {1, 3}, {}, 2, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct HazardCase {
    const char* name;
    long long neighbour;  // at (1, 1); the shot lands at (2, 1), beside it and a yellow at (1, 2)
    bool removed, consumed, death;
    int combo;  // after the turn, from 3
};

class Hazards : public BoardRulesTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(Hazards, BesideAPlainShotActByKind) {
    const HazardCase& h = GetParam();
    startLevel({{h.neighbour, Y}});
    g.combo = 3;
    land(R, {2, 1});
    ASSERT_TRUE(settle()) << h.name;
    EXPECT_EQ(at({1, 1}) == nullptr, h.removed) << h.name;
    EXPECT_EQ(at({2, 1}) == nullptr, h.consumed) << h.name;
    EXPECT_NE(at({1, 2}), nullptr) << h.name;
    EXPECT_EQ(g.hitDeathBubble, h.death) << h.name;
    EXPECT_EQ(g.levelComplete, h.death) << h.name << ": a death bubble hit loses the level";
    EXPECT_EQ(g.combo, h.combo) << h.name;
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, Hazards,
    ::testing::Values(HazardCase{"death", DEATH, true, true, true, 1},
                      HazardCase{"smoke", SMOKE, true, false, false, 1},
                      // A grey cloud keeps the combo like a match.
                      HazardCase{"cloud", CLOUD, true, true, false, 4},
                      HazardCase{"empty skill", EMPTY_SKILL, true, true, false, 1},
                      // Nothing is removed, so no drop adds to the combo.
                      HazardCase{"thorn", THORN, false, true, false, 0},
                      HazardCase{"open switch", SWITCH_OPEN, false, true, false, 0},
                      HazardCase{"closed switch", SWITCH_CLOSED, false, false, false, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, AShotInAHiddenBubblesCellTakesItsPlaceWithoutPoints) {
    startLevel({{Y, HIDDEN_RED}});
    const long long before = g.score;
    land(R, {1, 2});
    ASSERT_TRUE(settle());
    ASSERT_NE(at({1, 2}), nullptr);
    EXPECT_EQ(at({1, 2})->type, BubbleType::BUBBLE);
    EXPECT_EQ(at({1, 2})->color, R);
    EXPECT_EQ(g.score, before);
    // The hidden bubble is gone from the board node too.
    int bubbles = 0;
    for (const auto& child : g.bubbleNode->getChildren()) bubbles += std::dynamic_pointer_cast<Bubble>(child) ? 1 : 0;
    EXPECT_EQ(bubbles, 2);
}

TEST_F(BoardRulesTest, TheRipplePushesNeighboursOutAndBackRingByRing) {
    // The shot at (2, 2) touches the ice at (1, 2) and the yellow at (1, 3);
    // (1, 4) is ring 2, reached through (1, 3); (1, 1) lies behind the ice.
    startLevel({{Y, 201, Y, Y}});
    std::map<int, engine::Vec2> home;
    for (int c = 1; c <= 4; ++c) home[c] = at({1, c})->getPosition();
    land(G, {2, 2});
    EXPECT_GT(g.bubbleHitMoveCount, 0);
    EXPECT_FALSE(g.canShootBubble);
    std::map<int, float> furthest;
    for (int frame = 0; frame < 40; ++frame) {
        step();
        for (int c = 1; c <= 4; ++c) {
            engine::Vec2 d = at({1, c})->getPosition() - home[c];
            furthest[c] = std::max(furthest[c], std::hypot(d.x, d.y));
        }
    }
    EXPECT_NEAR(furthest[2], 14, 0.5) << "the ice wobbles";
    EXPECT_NEAR(furthest[3], 14, 0.5);
    EXPECT_NEAR(furthest[4], 7, 0.5);
    EXPECT_EQ(furthest[1], 0) << "the ice passes nothing on";
    ASSERT_TRUE(settle());
    for (int c = 1; c <= 4; ++c) {
        EXPECT_NEAR(at({1, c})->getPositionX(), home[c].x, 0.01) << "column " << c << " is back";
        EXPECT_NEAR(at({1, c})->getPositionY(), home[c].y, 0.01) << "column " << c << " is back";
    }
    EXPECT_TRUE(g.canShootBubble);
}

TEST_F(BoardRulesTest, TheComboStopsAtSixAndAPlainMissResetsIt) {
    startLevel({{R, R, 0, 0, Y, Y, 0, 0, B, B}});
    g.combo = 5;
    land(R, {1, 3});
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.combo, 6);
    land(Y, {1, 7});
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.combo, 6);
    land(G, {2, 9});
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.combo, 0);
}

TEST_F(BoardRulesTest, ARainbowBesideOnlyASkillBubbleEndsItsTurnOnce) {
    // One drop per turn: each drop adds 1 to the combo, the landing 1 more.
    startLevel({{FIRE, 0, 0, Y}});
    g.colorBallUsed = true;
    land(R, {2, 1});
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.combo, 2);
    EXPECT_EQ(at({1, 1}), nullptr) << "the skill bubble went off";
}

TEST_F(BoardRulesTest, NothingIsDecidedWhileThePhoenixEggWaits) {
    // The egg is the last bubble of a "Pet" level short of its goal: a
    // bucket landing or a kitten's arrival in the egg's second must not
    // lose the level before the egg has acted.
    startLevel({{R, R}}, {{"BallNum", 1}});
    g.ballNum = 0;
    g.dragonEggUsed = true;
    land(R, {1, 3});
    step(30);
    g.checkGameWin();
    EXPECT_FALSE(g.levelComplete);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(g.levelComplete) << "decided once the egg has acted";
}

TEST_F(BoardRulesTest, AShotThatDeepensATallBoardMovesItUpARow) {
    // A column hanging down to row 12: the intro scroll has raised the board
    // one row; a shot that misses in row 13 raises it one more, in 0.15 s.
    Rows column;
    for (int r = 1; r <= 12; ++r) column.push_back({r % 2 ? Y : B});
    startLevel(column);
    const float raised = g.bubbleNode->getPositionY();
    ASSERT_FLOAT_EQ(raised, 54);
    land(G, {13, 1});
    EXPECT_TRUE(g.bubblesMovingUp);
    step(10);
    EXPECT_NEAR(g.bubbleNode->getPositionY(), raised + 54, 0.01);
    EXPECT_FALSE(g.bubblesMovingUp);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(g.bubbleNode->getPositionY(), raised + 54, 0.01);
    EXPECT_EQ(g.lvTotalRowNum, 13);
}

TEST_F(BoardRulesTest, AShotThatDeepensAShortBoardMovesNothing) {
    startLevel({{Y}, {B}});
    land(G, {3, 1});
    ASSERT_TRUE(settle());
    EXPECT_FLOAT_EQ(g.bubbleNode->getPositionY(), 0);
    EXPECT_FALSE(g.bubblesMovingUp);
}

}  // namespace
}  // namespace boardtest
