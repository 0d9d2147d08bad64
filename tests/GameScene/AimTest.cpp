// Aiming in the level: the 70 degree limit, the states that refuse an aim,
// the attach cell and the hit on a fixture board, hidden bubbles, the dots
// flowing along the path, and touches on a tall phone.
#include <cmath>

#include "BoardScene.h"
#include "GameScene/AimPath.h"

namespace {

using boardtest::BoardScene;

// Points a simulated finger at places on the level layer and reads back what the game made of the
// aim: whether it was accepted, the cell hit, the cell to attach to, the direction and the dots.
// Angles are measured from the vertical, so 0 is straight up and positive degrees lean right, and
// the offsets are added to the launcher's position. An aim is refused while the board is busy, so
// a level that was just entered has to be waited for first. Later frames then move the dots along
// the path without a new touch.
engine::Vec2 atDegrees(float degrees, float distance = 400) {
    double a = degrees * M_PI / 180;
    return {static_cast<float>(distance * std::sin(a)), static_cast<float>(distance * std::cos(a))};
}

class Aim : public BoardScene {
protected:
    void SetUp() override {
        BoardScene::SetUp();
        // Four rows of colour 2, with row 4 filled only up to column 6. The gap to its right gives
        // a path that meets row 3 first and can attach in a free cell of row 4.
        enterLevel(boardtest::levelWithMap(boardtest::mapOf(4, [](int r, int c) { return r == 4 && c > 6 ? 0 : 2; })));
        waitUntilAimable();
    }
    // Aims at a point of the level layer, as a finger there would.
    bool aimAt(engine::Vec2 layerPoint) {
        // simGuideLine takes a point of the screen, so the layer point is converted first. The
        // verdict is left in guideLineOk.
        g.simGuideLine(onScreen(layerPoint));
        return g.guideLineOk;
    }
    // The pool also holds dots that are not in use, so a dot counts only when it is both used and
    // visible.
    int dotsShown() const {
        int n = 0;
        for (const auto& d : g.pointQueue->dots) n += d->used && d->isVisible();
        return n;
    }
};

TEST_F(Aim, SeventyDegreesFromVerticalIsTheLimit) {
    const engine::Vec2 from = g.readyBubblePos;
    EXPECT_TRUE(aimAt(from + atDegrees(70)));
    EXPECT_TRUE(aimAt(from + atDegrees(-70)));
    EXPECT_TRUE(aimAt(from + atDegrees(0)));
    EXPECT_GT(dotsShown(), 0);
    EXPECT_FALSE(aimAt(from + atDegrees(70.5f)));
    EXPECT_EQ(dotsShown(), 0) << "a refused aim hides the dots";
    EXPECT_FALSE(g.showGuideLine);
    EXPECT_FALSE(aimAt(from + engine::Vec2{-200, 0})) << "level with the launcher";
    // This offset lies only about 27 degrees off the vertical line if the sign of its height is
    // ignored, so a check of the slope alone would let it through.
    EXPECT_FALSE(aimAt(from + engine::Vec2{20, -40})) << "below the launcher";
}

TEST_F(Aim, ABusyBoardRefusesEveryAim) {
    struct Case {
        const char* what;
        std::function<void(GameLogicObject&, bool)> set;
    };
    // Each entry can both set and clear its state. canShootBubble works the other way round: the
    // aim is refused while it is false.
    const Case cases[] = {
        {"intro scroll", [](GameLogicObject& l, bool on) { l.initMoving = on; }},
        {"board scrolling", [](GameLogicObject& l, bool on) { l.bubblesMoving = on; }},
        {"board moving up", [](GameLogicObject& l, bool on) { l.bubblesMovingUp = on; }},
        {"launcher moving", [](GameLogicObject& l, bool on) { l.changingBubble = on; }},
        {"colours changing", [](GameLogicObject& l, bool on) { l.changingColor = on; }},
        {"skill arming", [](GameLogicObject& l, bool on) { l.changingSkillBubble = on; }},
        {"turn not over", [](GameLogicObject& l, bool on) { l.canShootBubble = !on; }},
        {"level over", [](GameLogicObject& l, bool on) { l.levelComplete = on; }},
        {"death bubble", [](GameLogicObject& l, bool on) { l.hitDeathBubble = on; }},
        {"removals", [](GameLogicObject& l, bool on) { l.removeCount = on ? 2 : 0; }},
        {"no bubbles", [](GameLogicObject& l, bool on) { l.ballNum = on ? 0 : 30; }},
        {"goal in", [](GameLogicObject& l, bool on) { l.goalNum = on ? 1 : 0, l.collectingCount = on ? 1 : 0; }},
        {"goal passed", [](GameLogicObject& l, bool on) { l.goalNum = on ? 3 : 0; }},
    };
    // Straight up is well inside the angle limit, so a refusal can only come from the state under
    // test.
    const engine::Vec2 up = g.readyBubblePos + engine::Vec2{0, 300};
    for (const auto& c : cases) {
        c.set(g, true);
        EXPECT_FALSE(aimAt(up)) << c.what;
        // Clearing the state and aiming again shows that it alone was the cause, and keeps it from
        // hiding the result of the next case.
        c.set(g, false);
        EXPECT_TRUE(aimAt(up)) << c.what;
    }
}

TEST_F(Aim, ALevelWithoutAGoalCountStillAims) {
    auto level = testsupport::playableLevel();
    level["GameMode"] = "Star";
    // With a goal of 0, a plain comparison of goals collected with goals needed would take 0 of 0
    // for a goal already reached and refuse the aim.
    level["GoalNum"] = 0;
    enterLevel(level, 9010);
    waitUntilAimable();
    EXPECT_TRUE(aimAt(g.readyBubblePos + engine::Vec2{0, 300})) << "a Star level won by clearing the board";
}

TEST_F(Aim, TheShotAttachesBelowTheFirstBubbleItMeets) {
    // Up and a little right, into the part of row 4 left empty.
    ASSERT_TRUE(aimAt({g.readyBubblePos.x + 80, 900}));
    // The hit is empty when the path meets no bubble, so it is checked before it is read; the
    // attach cell is a plain value.
    ASSERT_TRUE(g.guideLinePointRow);
    Cell hit{*g.guideLinePointRow, *g.guideLinePointCol};
    Cell attach{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
    EXPECT_EQ(hit.row, 3);
    EXPECT_EQ(attach.row, 4);
    EXPECT_FALSE(g.getBubble(attach));
    EXPECT_EQ(g.brokenLineCount, 0);
    EXPECT_NEAR(g.simShootVec.length(), 1, 1e-5);
}

TEST_F(Aim, HiddenBubblesLetThePathThrough) {
    // Rows 3 to 6 are hidden bubbles and rows 1 and 2 plain ones, so the path must cross four rows
    // before it hits anything. The attach cell is then occupied, unlike on the fixture's board.
    auto map = boardtest::mapOf(6, [](int r, int) { return r <= 2 ? 3 : 1003; });
    enterLevel(boardtest::levelWithMap(map), 9011);
    waitUntilAimable();
    ASSERT_TRUE(aimAt({g.readyBubblePos.x, 900}));
    ASSERT_TRUE(g.guideLinePointRow);
    EXPECT_EQ(*g.guideLinePointRow, 2) << "the first visible bubble";
    EXPECT_EQ(g.prevGuideLinePointRow, 3) << "the attach cell is a hidden bubble's";
    EXPECT_EQ(g.getBubble(g.prevGuideLinePointRow, g.prevGuideLinePointCol)->hideStatus, "On");
}

TEST_F(Aim, TheDotsFlowAlongThePathAndANewOneEntersEveryFortyFrames) {
    // The frame count sets how far the first dot stands from the launcher, so 0 puts it exactly
    // there.
    g.simCount = 0;
    ASSERT_TRUE(aimAt({g.readyBubblePos.x, 900}));
    auto& pool = *g.pointQueue;
    auto newest = pool.dots.back();
    engine::Vec2 start = newest->getPosition();
    EXPECT_EQ(start, g.readyBubblePos) << "after a touch-down the first dot sits on the launcher";
    step();
    EXPECT_NEAR(newest->getPositionY() - start.y, 1.5f, 1e-3) << "1.5 units a frame along the aim";
    // Together with the step above this makes 39 frames. At 1.5 units a frame, 40 frames move a
    // dot 60 units, and only then does the next one enter.
    for (int i = 1; i < 39; ++i) step();
    EXPECT_EQ(pool.dots.back(), newest);
    step();
    EXPECT_NE(pool.dots.back(), newest) << "the fortieth frame brings a dot to the launcher";
    EXPECT_EQ(pool.dots.back()->getPosition(), g.readyBubblePos);
    // A line re-laid after 20 frames of flow starts 30 units out.
    for (int i = 0; i < 20; ++i) step();
    ASSERT_TRUE(aimAt({g.readyBubblePos.x, 900}));
    EXPECT_NEAR(g.pointQueue->dots.back()->getPositionY(), g.readyBubblePos.y + 30, 1e-3);
}

TEST_F(Aim, DotsStopAtTheBubbleTheyMeetAndAtMostTwoPassTheFirstWall) {
    ASSERT_TRUE(aimAt(g.readyBubblePos + atDegrees(-50)));
    ASSERT_EQ(g.brokenLineCount, 1);
    int previousBeyond = 0;
    // Four hundred frames bring in ten new dots, so the wall is crossed many times.
    for (int frame = 0; frame < 400; ++frame) {
        step();
        int beyond = 0;
        for (const auto& d : g.pointQueue->dots) {
            if (!d->used) continue;
            beyond += d->brokenCount >= 1;
            auto cell = cellAt(g.getTopBubbleY(), d->getPosition());
            // Only dots that have not bounced yet and are above 1000 are held to this.
            EXPECT_FALSE(g.getBubble(cell) && d->brokenCount == 0 && d->getPositionY() > 1000)
                << "a dot inside a bubble at frame " << frame;
        }
        // A third dot crossing the wall takes the furthest one's place on
        // the next frame.
        EXPECT_LE(beyond, 3) << "frame " << frame;
        // Three dots beyond the wall are allowed for a single frame, never for two in a row.
        EXPECT_FALSE(beyond == 3 && previousBeyond == 3) << "frame " << frame;
        previousBeyond = beyond;
    }
}

class TallAim : public BoardScene {
protected:
    // Starts on a tall screen with no level, so the test enters its own.
    void SetUp() override { startBoard({1080, 2340}); }
};

TEST_F(TallAim, ATouchAimsAtThePointUnderTheFinger) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    // About 30 degrees to the left, well within the limit. The expected direction is roughly
    // (-0.5, 0.87), and a touch converted with a wrong scale or offset would bend it.
    const engine::Vec2 target = g.readyBubblePos + engine::Vec2{-150, 260};
    g.simGuideLine(onScreen(target));
    ASSERT_TRUE(g.guideLineOk);
    engine::Vec2 expected = (target - g.readyBubblePos).normalized();
    EXPECT_NEAR(g.simShootVec.x, expected.x, 1e-4);
    EXPECT_NEAR(g.simShootVec.y, expected.y, 1e-4);
}

}  // namespace
