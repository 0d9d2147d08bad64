// What leaves the board after a burst, the bucket row's slots, and the
// board scrolling to its new lowest row.

#include <gtest/gtest.h>

#include <algorithm>

#include "BoardRulesFixture.h"
#include "Common/Res.h"
#include "GameScene/Bucket.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/Label.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2, B = 3;
constexpr long long CLOUD = 5005, IRON = 5001;
// Builds a chain piece's cell code from the last part k: chain(B) is 101010003.
constexpr long long chain(long long k) { return 100000000 + 1000000 + 10000 + k; }

// `left` has to follow the order in which occupied() lists cells, since the two are compared
// whole. `fell` counts the bubbles that drop under physics, not those that vanish or are rescued
// on the spot.
struct DropCase {
    const char* name;
    Rows rows;  // the shot is red at (1, 3) unless the rows say otherwise
    Cell cell;
    int combo;
    std::vector<Cell> left;
    int fell;
    long long points;  // of the burst and the drop, before any bucket
};

class AfterABurst : public BoardRulesTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AfterABurst, WhatNothingHoldsLeavesByItsKind) {
    const DropCase& d = GetParam();
    startLevel(d.rows, {{"GoalNum", 5}});
    // Set before the shot lands because the points grow with it: three reds give 30 at combo 0 and
    // 30 + 30 at combo 1.
    g.combo = d.combo;
    const long long before = g.score;
    land(R, d.cell);
    // The drop runs with the removal that brings the count back to 0.
    for (int i = 0; i < 60 && g.removeCount > 0; ++i) step();
    // The loop above gives up after 60 steps, so a count that never reaches 0 fails here instead
    // of hanging the test.
    ASSERT_EQ(g.removeCount, 0);
    // The score has to be read before settle(), as the bubbles would then reach the buckets and
    // add slot points.
    EXPECT_EQ(g.score - before, d.points) << d.name;
    EXPECT_EQ(g.droppingBubbleCount, d.fell) << d.name;
    EXPECT_EQ(static_cast<int>(g.fallingBubbles.size()), d.fell) << d.name;
    for (const auto& f : g.fallingBubbles) {
        // A falling bubble has already left the rules of the board, though it is still on screen.
        EXPECT_FALSE(f.bubble->alive);
        EXPECT_NE(f.bubble->getPhysicsBody(), nullptr) << "it falls under physics";
    }
    ASSERT_TRUE(settle()) << d.name;
    EXPECT_EQ(occupied(), d.left) << d.name;
}

// In the first case the blue at (2, 1) hangs from the reds at (1, 1) and (1, 2); once they burst
// with the shot, nothing links it to row 1 and it falls. A cloud can hold others without such a
// link, but a cloud with no other kind beside it goes, even in row 1: two of them at combo 0 add 2
// x 50 to the burst's 30. The code 1003 is still hidden and vanishes, while 1103 is visible and
// falls.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AfterABurst,
    ::testing::Values(
        DropCase{"a bridge cut drops what hung from it", {{R, R}, {B}}, {1, 3}, 0, {}, 1, 30},
        DropCase{"a part hanging from a cloud stays",
                 {{0, 0, 0, 0, 0, 0, 0, 0, 0, R, R}, {}, {CLOUD, B}}, {1, 12}, 0, {{3, 1}, {3, 2}}, 0, 30},
        // The cloud vanishes with 50 x (1 + combo) when its last bubble goes.
        DropCase{"a cloud left alone vanishes", {{R, R}, {CLOUD}}, {1, 3}, 1, {}, 0, 30 + 30 + 100},
        DropCase{"clouds touching only clouds vanish, also from row 1",
                 {{CLOUD, CLOUD, 0, 0, R, R}}, {1, 7}, 0, {}, 0, 30 + 2 * 50},
        DropCase{"an unheld kitten is rescued", {{R, R}, {103}}, {1, 3}, 1, {}, 0, 30 + 30 + 1000},
        DropCase{"an unheld chain piece scores and falls", {{R, R}, {chain(B)}}, {1, 3}, 1, {}, 1, 30 + 30 + 200},
        DropCase{"an unheld ice bubble falls without points", {{R, R}, {203}}, {1, 3}, 0, {}, 1, 30},
        DropCase{"an unheld hidden bubble vanishes without points", {{R, R}, {1003}}, {1, 3}, 0, {}, 0, 30},
        DropCase{"an unheld visible hidden bubble falls", {{R, R}, {1103}}, {1, 3}, 0, {}, 1, 30},
        DropCase{"skill, death and minus-two bubbles fall doing nothing",
                 {{R, R, 0, 0, 0, Y}, {701}, {5004, 501}}, {1, 3}, 0, {{1, 6}}, 3, 30}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, FallingSkillDeathAndMinusBubblesActOnNothing) {
    // The yellow at (1, 6) hangs from the top row and stays, so the board is not cleared and
    // levelComplete can remain false.
    startLevel({{R, R, 0, 0, 0, Y}, {701}, {5004, 501}});
    const int balls = g.ballNum;
    land(R, {1, 3});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(g.hitDeathBubble);
    EXPECT_FALSE(g.levelComplete);
    EXPECT_EQ(g.ballNum, balls);
}

// A bubble of the board, made to fall.
BubblePtr dropOne(GameLogicObject& g, Cell cell) {
    // The pointer is taken before the drop, which removes the bubble from the board, so the caller
    // can still look at it afterwards. The cell must hold a bubble.
    BubblePtr b = g.getBubble(cell);
    g.dropBubble(b);
    return b;
}

class SlotContact : public BoardRulesTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SlotContact, ScoresBySlotOnceAndTakesTheBubble) {
    const auto [tag, points] = GetParam();
    startLevel({{R, 0, Y}});
    BubblePtr b = dropOne(g, {1, 1});
    ASSERT_EQ(g.droppingBubbleCount, 1);
    auto slot = g.bucket->slotByTag(tag);
    ASSERT_NE(slot, nullptr);
    const long long before = g.score;
    // The contact is called directly, with no physics step, so the slot alone decides the points.
    // The call takes raw pointers; b and slot keep both objects alive, even after the bubble has
    // lost its parent.
    g.processBubbleInBucket(b.get(), slot.get());
    EXPECT_EQ(g.score - before, points);
    EXPECT_EQ(g.droppingBubbleCount, 0);
    EXPECT_EQ(b->getParent(), nullptr);
    // A second contact of the same bubble counts nothing.
    g.processBubbleInBucket(b.get(), slot.get());
    EXPECT_EQ(g.score - before, points);
    EXPECT_EQ(g.droppingBubbleCount, 0);
}

// The slots mirror each other around the middle one: 100, 300, 500, 300, 100.
INSTANTIATE_TEST_SUITE_P(Slots, SlotContact,
                         ::testing::Values(std::pair{101, 100}, std::pair{102, 300}, std::pair{103, 500},
                                           std::pair{104, 300}, std::pair{105, 100}),
                         [](const auto& info) { return "Slot" + std::to_string(info.param.first); });

TEST_F(BoardRulesTest, ABonusShotTouchingASlotCountsNothing) {
    startLevel({{R, 0, Y}});
    BubblePtr shot = g.readyBubble;
    ASSERT_NE(shot, nullptr);
    // A bonus shot carries the same tag as a falling bubble, so the tag alone cannot tell them
    // apart.
    shot->setRewardShootBubble();
    ++g.droppingBubbleCount;  // as the bonus shots count themselves
    const long long before = g.score;
    // The count stays at 1 because this contact does not end the shot's flight.
    g.processBubbleInBucket(shot.get(), g.bucket->slotByTag(103).get());
    EXPECT_EQ(g.score, before);
    EXPECT_EQ(g.droppingBubbleCount, 1);
}

TEST_F(BoardRulesTest, TwoBubblesInOneSlotShowOneLabelWithTheirSum) {
    startLevel({{R, 0, B, 0, Y}});
    engine::Audio::instance().clearRecordedCalls();
    auto slot = g.bucket->slotByTag(103);
    // The temporary pointer from dropOne lives until the end of this full expression, which covers
    // the whole call.
    g.processBubbleInBucket(dropOne(g, {1, 1}).get(), slot.get());
    step(20);
    // The first label is still up after 20 steps, so the second 500 is added to it, giving 1000,
    // and the hit sound is not played again.
    g.processBubbleInBucket(dropOne(g, {1, 3}).get(), slot.get());
    auto label = std::dynamic_pointer_cast<engine::Label>(g.bucketScoreLabel[103]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1000");
    // Counts the labels on the layer itself, since the table has one entry per slot and would not
    // reveal a stray second label.
    int labels = 0;
    for (const auto& child : g.layer()->getChildren())
        if (std::dynamic_pointer_cast<engine::Label>(child)) ++labels;
    EXPECT_EQ(labels, 1);
    const auto& calls = engine::Audio::instance().recordedCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.path == Res::HitBucket2Effect; }),
              1);
}

// A fallen bubble put at a point of the level layer, at rest.
void placeOnLayer(const GameLogicObject& g, const BubblePtr& b, engine::Vec2 layerPoint) {
    // The bubble's parent can be scrolled, so the point goes from the layer to world space and
    // from there into the parent's space.
    b->setPosition(b->getParent()->convertToNodeSpace(g.layer()->convertToWorldSpace(layerPoint)));
    // The drop gave the bubble a random push; clearing it makes the fall start the same way in
    // each run.
    b->getPhysicsBody()->setVelocity({0, 0});
    b->getPhysicsBody()->setAngularVelocity(0);
}

struct FallCase {
    const char* name;
    engine::Vec2 from;  // in the level layer
    int points;
};

class Falling : public BoardRulesTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, ABubbleReachesASlotWithinThreeSeconds) {
    const FallCase& f = GetParam();
    startLevel({{R, 0, Y}});
    BubblePtr b = dropOne(g, {1, 1});
    placeOnLayer(g, b, f.from);
    const long long before = g.score;
    // 180 steps are three seconds at 60 steps a second; a bubble stuck on a peg would run out of
    // them and fail here.
    ASSERT_TRUE(settle(60 * 3)) << f.name;
    EXPECT_EQ(g.score - before, f.points) << f.name;
    EXPECT_EQ(b->getParent(), nullptr) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    From, Falling,
    ::testing::Values(FallCase{"over the middle slot", {360, 400}, 500},
                      // Between the left wall and the outer peg a bubble can
                      // come to rest for good; it slides into the nearest slot.
                      FallCase{"wedged on the outer peg by the wall", {17.5f, 176}, 100}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ScrollCase {
    const char* name;
    int oldLowest, raisedRows, newLowest;
    int raisedAfter;
};

class Scrolling : public BoardRulesTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, FollowsTheLowestRowNeverBelowHome) {
    const ScrollCase& s = GetParam();
    // One bubble per row in column 1, alternating in colour, makes newLowest the board's lowest
    // filled row.
    Rows column;
    for (int r = 1; r <= s.newLowest; ++r) column.push_back({r % 2 ? Y : B});
    startLevel(column);
    // startLevel has just counted the new board, so the old total is written over it to make
    // moveBubbles see a change.
    g.lvTotalRowNum = s.oldLowest;
    g.bubbleNode->setPositionY(54.f * static_cast<float>(s.raisedRows));
    // Set to false so that the check after the call proves moveBubbles turned it on, which it does
    // at once, even when a scroll is about to start.
    g.canShootBubble = false;
    g.moveBubbles();
    EXPECT_TRUE(g.canShootBubble) << s.name;
    EXPECT_EQ(g.lvTotalRowNum, s.newLowest) << s.name;
    const bool scrolls = s.raisedAfter != s.raisedRows;
    EXPECT_EQ(g.bubblesMoving, scrolls) << s.name;
    // A pause of 0.4 s, then 54 units in 0.15 s per row.
    step(23);
    EXPECT_NEAR(g.bubbleNode->getPositionY(), 54.f * static_cast<float>(s.raisedRows), 0.01) << s.name;
    // 23 steps end just inside the 0.4 s pause. These 60 more reach about 1.38 s, well past the
    // 0.7 s that a two-row scroll takes.
    step(60);
    EXPECT_NEAR(g.bubbleNode->getPositionY(), 54.f * static_cast<float>(s.raisedAfter), 0.01) << s.name;
    EXPECT_FALSE(g.bubblesMoving) << s.name;
}

// Going from 15 rows to 13 lowers a board raised by 4 rows to 2, from 216 units to 108. From 12 to
// 10 with 1 row raised, the move stops at 0 instead of going to -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, Scrolling,
    ::testing::Values(ScrollCase{"two rows fewer: down two rows", 15, 4, 13, 2},
                      ScrollCase{"never below home", 12, 1, 10, 0},
                      ScrollCase{"one row more: up one row", 15, 4, 16, 5},
                      ScrollCase{"a short board never scrolls", 11, 2, 9, 2},
                      ScrollCase{"an unraised board never scrolls", 15, 0, 13, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, ABoardOfOnlyFixedBubblesCountsAsClearedAndDecidesTheLevel) {
    // Iron, thorn and clouds do not count as bubbles left: the drop does not
    // scroll and the level's end is decided.
    startLevel({{R, R, 0, IRON, 5003, CLOUD}});
    // The shot completes three reds, and their burst takes the last bubbles that hasBubble()
    // counts.
    land(R, {1, 3});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(g.hasBubble());
    EXPECT_TRUE(g.levelComplete);
}

}  // namespace
}  // namespace boardtest
