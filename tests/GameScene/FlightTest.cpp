// The shot: fired on the lift of a valid aim, flying 24 units a frame,
// turning back at the walls, ending in exactly the cell the aim predicted,
// and the count of bubbles left with its warnings.
#include <cmath>

#include "BoardScene.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/OpenGL.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;

// Adds to the shared board scene the one question the random-aim test asks about a predicted cell:
// whether something beside it could hold a shot.
class Flight : public BoardScene {
protected:
    // Looks at the six neighbours of a cell. A bubble whose hideStatus is "On" does not count, so
    // a cell surrounded by nothing but such bubbles gives false, as does one surrounded by empty
    // cells.
    bool adjacentToABubble(Cell c) const {
        for (Neighbour n : {Neighbour::LeftUp, Neighbour::RightUp, Neighbour::LeftDown, Neighbour::RightDown,
                            Neighbour::Left, Neighbour::Right})
            if (auto b = g.getNeighbour(c, n); b && b->hideStatus != "On") return true;
        return false;
    }
};

// Uses an empty board and an aim with the launcher's own x, so the flight is vertical and there is
// nothing but the top of the board to stop it. Each frame must then change y by 24 and leave x
// alone.
TEST_F(Flight, AStraightShotNeverCrossesAWallAndReachesRowOne) {
    enterLevel(boardtest::levelWithMap({}));
    waitUntilAimable();
    aimAndShoot({g.readyBubblePos.x, 1000});
    ASSERT_TRUE(g.bubbleShot);
    // Keeps its own pointer to the bubble, so the same object can still be compared with the
    // board's cell once the flight is over.
    auto shot = g.shootingBubble;
    engine::Vec2 last = shot->getPosition();
    while (g.bubbleShot) {
        step();
        // The frame that ends the flight snaps the bubble into its cell, so its last move need not
        // be 24 units. Leaving here keeps that frame out of the distance checks.
        if (!g.bubbleShot) break;
        EXPECT_NEAR(shot->getPositionY() - last.y, 24, 1e-3);
        EXPECT_FLOAT_EQ(shot->getPositionX(), last.x);
        last = shot->getPosition();
    }
    // No wall was met, so nothing was counted; the next test shows this counter rising by one at
    // each crossing.
    EXPECT_EQ(g.shootBubbleBrokenCount, 0);
    EXPECT_EQ(shot->row, 1);
    EXPECT_EQ(g.getBubble(1, shot->col), shot);
}

TEST_F(Flight, AShotAtTheWallIsShownBeyondItForOneFrameAndComesBack) {
    enterLevel(boardtest::levelWithMap({}));
    waitUntilAimable();
    aimAndShoot(g.readyBubblePos + engine::Vec2{-300, 160});
    auto shot = g.shootingBubble;
    int crossings = 0;
    bool beyond = false;
    while (g.bubbleShot) {
        step();
        if (!g.bubbleShot) break;
        float x = shot->getPositionX();
        // The limits apply to the bubble's centre. 30 itself already counts as beyond on the left,
        // while 690 still counts as inside on the right.
        bool out = x <= 30 || x > 690;
        EXPECT_FALSE(out && beyond) << "two frames in a row beyond a wall";
        if (out) {
            ++crossings;
            // A frame moves the shot 24 units at most, so a centre that was inside can overshoot
            // to just above 6 on the left or to 714 on the right. Anything further means the turn
            // came a frame late.
            EXPECT_TRUE(x > 30 - 24 && x <= 690 + 24) << "at most one step beyond: " << x;
        }
        // Remembers this frame for the next one: a shot that is out twice running has not been
        // turned back.
        beyond = out;
    }
    // Without at least one crossing, the equality below could hold as 0 == 0 and prove nothing.
    EXPECT_GE(crossings, 1);
    EXPECT_EQ(g.shootBubbleBrokenCount, crossings);
}

// The first aim points 10 units below the launcher and is refused, so its lift must neither start
// a flight nor take a bubble from the 30.
TEST_F(Flight, ALiftAfterARefusedAimFiresNothing) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    aimAndShoot(g.readyBubblePos + engine::Vec2{-200, -10});
    EXPECT_FALSE(g.bubbleShot);
    EXPECT_EQ(g.ballNum, 30);
    // A valid aim is needed for every shot: the next lift alone fires nothing.
    aimAndShoot(g.readyBubblePos + engine::Vec2{0, 200});
    ASSERT_TRUE(waitForLanding());
    waitUntilAimable();
    // Sends a lift with no touch before it, at the very point that fired a moment ago. If the
    // earlier aim were still remembered, this would fire a second shot and the count would drop to
    // 28.
    touch(Phase::Ended, onScreen(g.readyBubblePos + engine::Vec2{0, 200}));
    EXPECT_FALSE(g.bubbleShot);
    EXPECT_EQ(g.ballNum, 29);
}

// Darkens the bubbles of column 2 by hand, then checks that firing restores their normal effect
// while the shot is still in the air, before any landing could do it.
TEST_F(Flight, AShotGivesTheDarkenedBubblesOfTheBoardTheirLookBack) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    std::vector<BubblePtr> darkened;
    for (int r = 1; r <= g.currentRowTotal; ++r)
        if (auto b = g.getBubble(r, 2)) {
            OpenGL::setDark(b);
            darkened.push_back(b);
        }
    // With column 2 empty, the loop at the end would pass without checking a bubble.
    ASSERT_FALSE(darkened.empty());
    aimAndShoot(g.readyBubblePos + engine::Vec2{0, 200});
    ASSERT_TRUE(g.bubbleShot);
    for (const auto& b : darkened) EXPECT_EQ(b->getEffect(), engine::SpriteEffect::Normal);
}

// Compares the aim's prediction with the real landing over 330 shots on three boards. The shot and
// any bubble it displaced are undone after each landing, so each aim meets the same board.
TEST_F(Flight, RandomAimsLandInTheirPredictedFreeHeldCell) {
    // A fixed seed gives the same angles on each run, so a failing board and shot number can be
    // reproduced.
    engine::Random::seed(314);
    // The first board is scattered with holes, the second has solid sides with a shaft between
    // them crossed by code 1003 in rows 3, 6 and 9, and the third is three rows with gaps at every
    // fourth column.
    const std::vector<std::vector<long long>> boards = {
        boardtest::mapOf(6, [](int r, int c) { return (r * 7 + c * 3) % 5 == 0 ? 0 : 1 + (r + c) % 3; }),
        boardtest::mapOf(9, [](int r, int c) { return c <= 2 || c >= 10 || r == 1 ? 2 : (r % 3 == 0 ? 1003 : 0); }),
        boardtest::mapOf(3, [](int, int c) { return c % 4 == 0 ? 0 : 3; }),
    };
    int shots = 0;
    for (size_t b = 0; b < boards.size(); ++b) {
        auto level = boardtest::levelWithMap(boards[b]);
        // More than the 110 shots fired at each board, so the level does not run out of bubbles
        // midway.
        level["BallNum"] = 200;
        // Green shots on boards without green: no shot bursts anything, so
        // the fixture board stays as it is from one aim to the next.
        level["ColorNum"] = 4;
        level["BubbleOrder"] = std::vector<long long>(220, 4);
        enterLevel(level, 9020 + static_cast<int>(b));
        for (int i = 0; i < 110; ++i) {
            waitUntilAimable();
            // Picks an angle from the vertical in hundredths of a degree, between -69.9 and 69.9.
            // A draw of 4500 is 45 degrees and puts the aim about 353.6 units right of the
            // launcher and as far above it.
            double a = static_cast<double>(engine::Random::range(-6990, 6990)) / 100 * M_PI / 180;
            engine::Vec2 aim = g.readyBubblePos + engine::Vec2{static_cast<float>(500 * std::sin(a)),
                                                               static_cast<float>(500 * std::cos(a))};
            aimAndShoot(aim);
            ASSERT_TRUE(g.bubbleShot) << "board " << b << " shot " << i;
            // Read while the shot is still flying, so it is the cell the aim chose and not one
            // worked out from the landing.
            Cell predicted{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
            // Only a bubble with hideStatus "On" may already be here. It is kept because the
            // landing shot takes its place and it has to be put back afterwards.
            auto before = g.getBubble(predicted);
            EXPECT_TRUE(!before || before->hideStatus == "On") << "the predicted cell holds a bubble";
            // Row 1 is held by the top of the board, so a shot there needs no neighbour; in a
            // lower row it needs at least one.
            EXPECT_TRUE(predicted.row == 1 || adjacentToABubble(predicted)) << "nothing would hold the shot";
            auto shot = g.shootingBubble;
            ASSERT_TRUE(waitForLanding());
            // Compares the bubble object itself, and the next check compares its exact position,
            // so a landing one cell off or slightly off centre fails.
            EXPECT_EQ(g.getBubble(predicted), shot) << "board " << b << " shot " << i;
            EXPECT_EQ(shot->getPosition(), Board::cellCentre(predicted));
            // Keep the fixture board for the next aim.
            g.directRemove(shot);
            // The displaced bubble goes back in two places, the grid and the node that draws the
            // board. With only one of them restored, the next aim would start from a board that
            // disagrees with itself.
            if (before) {
                g.setBubble(predicted.row, predicted.col, before);
                g.bubbleNode->addChild(before, 10);
            }
            ++shots;
        }
    }
    // Three boards of 110 shots each.
    EXPECT_EQ(shots, 330);
}

// The flags follow the count after a shot: 10 down to 6 sets the first, 5 or less the second. From
// 12, one shot leaves 11 and sets neither; from 8, three shots pass 7 and end at 5, setting both.
// From 6, one shot goes straight to 5, so the first stays unset: starting inside its band is not
// enough.
TEST_F(Flight, EachLowBubbleWarningShowsOnceAtTheFirstCountInItsBand) {
    struct Case {
        int start;
        int shots;
        bool ten, five;
    };
    const Case cases[] = {{12, 1, false, false}, {12, 2, true, false}, {8, 1, true, false},
                          {8, 3, true, true},    {6, 1, false, true},  {3, 1, false, true}};
    // Each case is entered under its own number, 9030 to 9035.
    int n = 9030;
    for (const auto& c : cases) {
        auto level = testsupport::playableLevel();
        level["BallNum"] = c.start;
        enterLevel(level, n++);
        for (int i = 0; i < c.shots; ++i) {
            waitUntilAimable();
            aimAndShoot(g.readyBubblePos + engine::Vec2{0, 200});
            ASSERT_TRUE(waitForLanding());
        }
        EXPECT_EQ(g.moveLeft10Displayed, c.ten) << c.start << " after " << c.shots;
        EXPECT_EQ(g.moveLeft5Displayed, c.five) << c.start << " after " << c.shots;
        EXPECT_EQ(g.ballNum, c.start - c.shots);
    }
}

}  // namespace

namespace {

using boardtest::BoardScene;

// Turns on one state at a time and checks the four gates against it. No frame runs between setting
// and checking, so the game cannot react to a state it did not reach by itself.
TEST_F(BoardScene, TheIdleGatesOfTheLevelsControls) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    // The setter must be able to undo itself: called with false, it has to restore the idle value,
    // such as 30 bubbles.
    struct Case {
        const char* what;
        std::function<void(GameLogicObject&, bool)> set;
        bool settings, skill;  // refused by canEnterSetting (and quit, boosters), by canUseSkill
    };
    // Holds the ready bubble while the last case has it taken away. The setter captures this
    // variable by reference, so it must outlive the table.
    BubblePtr kept;
    const Case cases[] = {
        {"launcher moving", [](GameLogicObject& l, bool on) { l.changingBubble = on; }, true, false},
        {"board scrolling", [](GameLogicObject& l, bool on) { l.bubblesMoving = on; }, true, false},
        {"intro scroll", [](GameLogicObject& l, bool on) { l.initMoving = on; }, true, true},
        {"turn not over", [](GameLogicObject& l, bool on) { l.canShootBubble = !on; }, true, true},
        {"colours changing", [](GameLogicObject& l, bool on) { l.changingColor = on; }, true, true},
        {"level over", [](GameLogicObject& l, bool on) { l.levelComplete = on; }, true, true},
        {"death bubble", [](GameLogicObject& l, bool on) { l.hitDeathBubble = on; }, true, true},
        {"shot flying", [](GameLogicObject& l, bool on) { l.bubbleShot = on; }, true, true},
        {"no bubbles", [](GameLogicObject& l, bool on) { l.ballNum = on ? 0 : 30; }, true, true},
        {"removals", [](GameLogicObject& l, bool on) { l.removeCount = on ? 1 : 0; }, true, true},
        {"skill armed", [](GameLogicObject& l, bool on) { l.btnSkillUsed = on; }, false, true},
        {"rainbow ready", [](GameLogicObject& l, bool on) { l.readyBubble->type = on ? BubbleType::COLOR_BUBBLE : BubbleType::BUBBLE; }, false, true},
        {"no ready bubble",
         [&kept](GameLogicObject& l, bool on) {
             if (on) kept = std::move(l.readyBubble);
             else l.readyBubble = std::move(kept);
         },
         false, true},
    };
    for (const auto& c : cases) {
        c.set(g, true);
        EXPECT_EQ(g.canEnterSetting(), !c.settings) << c.what;
        EXPECT_EQ(g.canEnterQuit(), !c.settings) << c.what;
        EXPECT_EQ(g.canUseBooster(), !c.settings) << c.what;
        EXPECT_EQ(g.canUseSkill(), !c.skill) << c.what;
        c.set(g, false);
        // With the state undone the gates must open again; otherwise a leftover from one case
        // would make the following ones pass for the wrong reason.
        EXPECT_TRUE(g.canEnterSetting() && g.canUseSkill()) << c.what;
    }
}

// Checks the flag, the bubble's type and the dots together, since arming has to change them in
// step.
TEST_F(BoardScene, ArmingTheRainbowOrTheEggChangesTheReadyBubbleAndItsDots) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    g.setColorBubble();
    EXPECT_TRUE(g.colorBallUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::COLOR_BUBBLE);
    EXPECT_EQ(g.pointQueue, &g.colorBubblePointQueue) << "the rainbow's dots";
    // Undoes the rainbow's look and dots first, so the egg is armed on a bubble that uses the pool
    // of its own colour.
    g.readyBubble->setStandardBubbleImg();
    g.updateGuideLinePoints();
    g.setDragonBubble();
    EXPECT_TRUE(g.dragonEggUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::DRAGON_BUBBLE);
    EXPECT_EQ(g.pointQueue, &g.pointQueueTable.at(g.readyBubble->originColor)) << "the egg keeps the dots it had";
    // In flight there is no ready bubble for a rainbow to go on.
    g.readyBubble.reset();
    g.colorBallUsed = false;
    g.setColorBubble();
    EXPECT_FALSE(g.colorBallUsed);
}

// The level starts with pools for colours 1 and 2 only, yet asking for 5 must also end with a pool
// to point at. A colour of -1 falls back to pool 1, and the long aim takes its pools from a
// separate table.
TEST_F(BoardScene, EachReadyBubbleFindsADotPoolOfItsColour) {
    auto level = testsupport::playableLevel();
    level["ColorNum"] = 2;
    enterLevel(level);
    waitUntilAimable();
    EXPECT_EQ(g.pointQueueTable.size(), 2u) << "pools for the level's colours";
    struct Case {
        std::optional<int> colour;
        bool longAim;
        int pool;  // the colour of the pool taken
    };
    const Case cases[] = {{1, false, 1}, {2, false, 2}, {5, false, 5}, {-1, false, 1}, {3, true, 3}, {-1, true, 1}};
    for (const auto& c : cases) {
        g.guideLineUsed = c.longAim;
        g.updateGuideLinePoints(c.colour);
        auto& pools = c.longAim ? g.superPointQueue : g.pointQueueTable;
        // Stops here if the pool is missing, because the at() below would throw.
        ASSERT_TRUE(pools.count(c.pool)) << c.pool;
        // Compares addresses: the pointer must lead to the pool inside the table, not to an equal
        // copy.
        EXPECT_EQ(g.pointQueue, &pools.at(c.pool)) << (c.colour ? *c.colour : 0) << (c.longAim ? " long" : "");
        EXPECT_EQ(g.pointQueue->dots.size(), 50u);
        // The pool works: an aim lays its dots.
        g.simGuideLine(onScreen(g.readyBubblePos + engine::Vec2{0, 300}));
        EXPECT_TRUE(g.guideLineOk);
    }
    g.guideLineUsed = false;
    g.readyBubble->type = BubbleType::SKILL_BUBBLE;
    g.readyBubble->skill = "ice";
    // The long aim's flag is off at this point, so the pool from the long table comes from this
    // call.
    g.setSuperGuideLine();
    EXPECT_EQ(g.pointQueue, &g.superPointQueue.at(3)) << "the ice skill's colour";
}

// The shown value climbs by 4 each frame: 24 frames give 96 and the 25th gives 100. From 28 toward
// 30 a full step would reach 32, so the last step must stop at the target.
TEST_F(BoardScene, ABottleFillsFourPercentAFrameTowardItsTarget) {
    enterLevel(testsupport::playableLevel());
    auto hud = levelLayer()->gameUI();
    auto& bottle = hud->skillBtnTable[0];
    bottle.percent = 100;
    for (int i = 0; i < 24; ++i) step();
    EXPECT_DOUBLE_EQ(bottle.showPercent, 96);
    step();
    EXPECT_DOUBLE_EQ(bottle.showPercent, 100);
    bottle.percent = 30;
    bottle.showPercent = 28;
    step();
    EXPECT_DOUBLE_EQ(bottle.showPercent, 30) << "a gap below 4 closes at once";
}

}  // namespace
