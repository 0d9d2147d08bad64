// The shot: fired on the lift of a valid aim, flying 24 units a frame,
// turning back at the walls, ending in exactly the cell the aim predicted,
// and the count of bubbles left with its warnings.
#include <cmath>

#include "BoardScene.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;

class Flight : public BoardScene {
protected:
    bool adjacentToABubble(Cell c) const {
        for (Neighbour n : {Neighbour::LeftUp, Neighbour::RightUp, Neighbour::LeftDown, Neighbour::RightDown,
                            Neighbour::Left, Neighbour::Right})
            if (auto b = g.getNeighbour(c, n); b && b->hideStatus != "On") return true;
        return false;
    }
};

TEST_F(Flight, AStraightShotNeverCrossesAWallAndReachesRowOne) {
    enterLevel(boardtest::levelWithMap({}));
    waitUntilAimable();
    aimAndShoot({g.readyBubblePos.x, 1000});
    ASSERT_TRUE(g.bubbleShot);
    auto shot = g.shootingBubble;
    engine::Vec2 last = shot->getPosition();
    while (g.bubbleShot) {
        step();
        if (!g.bubbleShot) break;
        EXPECT_NEAR(shot->getPositionY() - last.y, 24, 1e-3);
        EXPECT_FLOAT_EQ(shot->getPositionX(), last.x);
        last = shot->getPosition();
    }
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
        bool out = x <= 30 || x > 690;
        EXPECT_FALSE(out && beyond) << "two frames in a row beyond a wall";
        if (out) {
            ++crossings;
            EXPECT_TRUE(x > 30 - 24 && x <= 690 + 24) << "at most one step beyond: " << x;
        }
        beyond = out;
    }
    EXPECT_GE(crossings, 1);
    EXPECT_EQ(g.shootBubbleBrokenCount, crossings);
}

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
    touch(Phase::Ended, onScreen(g.readyBubblePos + engine::Vec2{0, 200}));
    EXPECT_FALSE(g.bubbleShot);
    EXPECT_EQ(g.ballNum, 29);
}

TEST_F(Flight, RandomAimsLandInTheirPredictedFreeHeldCell) {
    engine::Random::seed(314);
    const std::vector<std::vector<long long>> boards = {
        boardtest::mapOf(6, [](int r, int c) { return (r * 7 + c * 3) % 5 == 0 ? 0 : 1 + (r + c) % 3; }),
        boardtest::mapOf(9, [](int r, int c) { return c <= 2 || c >= 10 || r == 1 ? 2 : (r % 3 == 0 ? 1003 : 0); }),
        boardtest::mapOf(3, [](int, int c) { return c % 4 == 0 ? 0 : 3; }),
    };
    int shots = 0;
    for (size_t b = 0; b < boards.size(); ++b) {
        auto level = boardtest::levelWithMap(boards[b]);
        level["BallNum"] = 200;
        // Green shots on boards without green: no shot bursts anything, so
        // the fixture board stays as it is from one aim to the next.
        level["ColorNum"] = 4;
        level["BubbleOrder"] = std::vector<long long>(220, 4);
        enterLevel(level, 9020 + static_cast<int>(b));
        for (int i = 0; i < 110; ++i) {
            waitUntilAimable();
            double a = static_cast<double>(engine::Random::range(-6990, 6990)) / 100 * M_PI / 180;
            engine::Vec2 aim = g.readyBubblePos + engine::Vec2{static_cast<float>(500 * std::sin(a)),
                                                               static_cast<float>(500 * std::cos(a))};
            aimAndShoot(aim);
            ASSERT_TRUE(g.bubbleShot) << "board " << b << " shot " << i;
            Cell predicted{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
            auto before = g.getBubble(predicted);
            EXPECT_TRUE(!before || before->hideStatus == "On") << "the predicted cell holds a bubble";
            EXPECT_TRUE(predicted.row == 1 || adjacentToABubble(predicted)) << "nothing would hold the shot";
            auto shot = g.shootingBubble;
            ASSERT_TRUE(waitForLanding());
            EXPECT_EQ(g.getBubble(predicted), shot) << "board " << b << " shot " << i;
            EXPECT_EQ(shot->getPosition(), Board::cellCentre(predicted));
            // Keep the fixture board for the next aim.
            g.directRemove(shot);
            if (before) {
                g.setBubble(predicted.row, predicted.col, before);
                g.bubbleNode->addChild(before, 10);
            }
            ++shots;
        }
    }
    EXPECT_EQ(shots, 330);
}

TEST_F(Flight, EachLowBubbleWarningShowsOnceAtTheFirstCountInItsBand) {
    struct Case {
        int start;
        int shots;
        bool ten, five;
    };
    const Case cases[] = {{12, 1, false, false}, {12, 2, true, false}, {8, 1, true, false},
                          {8, 3, true, true},    {6, 1, false, true},  {3, 1, false, true}};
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
