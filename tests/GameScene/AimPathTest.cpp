// The aim path: its steps, its wall bounces, the dots it lays and the cell
// it predicts, walked over small boards without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GameScene/AimPath.h"
#include "Printers.h"
#include "engine/sys/Random.h"

namespace {

constexpr float kTop = 1174;  // an unscrolled board
const engine::Vec2 kLauncher{360, 300};

engine::Vec2 aimAt(float degreesFromVertical) {
    double a = degreesFromVertical * M_PI / 180;
    return {static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
}

AimInput input(engine::Vec2 u, bool longAim = false, float topY = kTop) {
    AimInput in;
    in.start = kLauncher;
    in.u = u;
    in.topY = topY;
    in.longAim = longAim;
    return in;
}

struct BoardCells {
    std::set<std::pair<int, int>> cells;
    bool operator()(Cell c) const { return cells.count({c.row, c.col}) > 0; }
};

bool adjacent(Cell a, Cell b) {
    for (Neighbour n : {Neighbour::LeftUp, Neighbour::RightUp, Neighbour::LeftDown, Neighbour::RightDown,
                        Neighbour::Left, Neighbour::Right})
        if (Board::neighbour(a, n) == b) return true;
    return false;
}

TEST(AimPath, StraightUpOverAnEmptyBoardEndsInRowOne) {
    auto w = walkAimPath(input({0, 1}), BoardCells{});
    EXPECT_FALSE(w.hit);
    EXPECT_EQ(w.brokenLineCount, 0);
    EXPECT_EQ(w.attach, (Cell{1, 6}));
    // Dots every 60 units from the launcher up to the top line.
    ASSERT_GE(w.dots.size(), 14u);
    for (size_t i = 0; i < w.dots.size(); ++i) {
        EXPECT_FLOAT_EQ(w.dots[i].pos.x, 360);
        EXPECT_NEAR(w.dots[i].pos.y, 300 + 60.f * static_cast<float>(i), 1e-3);
        EXPECT_LT(w.dots[i].pos.y, kTop + 30);
    }
}

TEST(AimPath, TheFirstDotKeepsTheFlowsPhase) {
    auto in = input({0, 1});
    in.s0 = 30;
    auto w = walkAimPath(in, BoardCells{});
    ASSERT_FALSE(w.dots.empty());
    EXPECT_NEAR(w.dots[0].pos.y, 330, 1e-3);
    EXPECT_NEAR(w.dots[1].pos.y, 390, 1e-3);
}

TEST(AimPath, TheHitIsTheFirstBubbleOnThePathAndTheShotAttachesBelowIt) {
    BoardCells board{{{5, 6}, {4, 6}, {3, 6}}};
    auto w = walkAimPath(input({0, 1}), board);
    ASSERT_TRUE(w.hit);
    EXPECT_EQ(*w.hit, (Cell{5, 6}));
    EXPECT_EQ(w.attach, (Cell{6, 6}));
    EXPECT_EQ(w.walkedAttach, w.attach);
    for (const auto& d : w.dots) EXPECT_LT(d.pos.y, cellCentreAt(kTop, {5, 6}).y);
}

TEST(AimPath, TheFirstBounceMirrorsThePathAtTheWall) {
    engine::Vec2 u = aimAt(-60);
    auto w = walkAimPath(input(u, true), BoardCells{});
    ASSERT_GE(w.brokenLineCount, 1);
    EXPECT_FLOAT_EQ(w.brokenPoint.x, w.brokenLineCount == 1 ? 30.f : w.brokenPoint.x);
    // Each dot after the bounce is the mirror image at x = 30 of where the
    // straight path would have put it.
    int mirrored = 0;
    for (const auto& d : w.dots) {
        if (d.brokenCount != 1) continue;
        float along = (d.pos.y - kLauncher.y) / u.y;
        float straightX = kLauncher.x + along * u.x;
        EXPECT_NEAR(d.pos.x, 60 - straightX, 1e-2) << "at height " << d.pos.y;
        EXPECT_GE(d.pos.x, 30);
        ++mirrored;
    }
    EXPECT_GT(mirrored, 2);
}

TEST(AimPath, LaterBouncesJumpAcrossTheWholeWidth) {
    engine::Vec2 u = aimAt(-70);
    // Grow the board's top until the path bounces twice.
    AimWalk once, twice;
    for (float top = 400; top < 4000 && twice.brokenLineCount < 2; top += 10) {
        auto w = walkAimPath(input(u, true, top), BoardCells{});
        if (w.brokenLineCount == 1) once = w;
        if (w.brokenLineCount == 2) twice = w;
    }
    ASSERT_EQ(once.brokenLineCount, 1);
    ASSERT_EQ(twice.brokenLineCount, 2);
    EXPECT_FLOAT_EQ(twice.brokenPoint.x, 690);
    EXPECT_NEAR(twice.brokenPoint.y, once.brokenPoint.y + 660 * std::fabs(u.y / u.x), 1e-2);
}

TEST(AimPath, WithoutTheLongAimTwoDotsShowBeyondTheFirstWallAndNoneAfterTheSecond) {
    engine::Vec2 u = aimAt(65);
    auto shortLine = walkAimPath(input(u, false, 2500), BoardCells{});
    auto longLine = walkAimPath(input(u, true, 2500), BoardCells{});
    ASSERT_GE(shortLine.brokenLineCount, 2);
    auto count = [](const AimWalk& w, int bounces) {
        return std::count_if(w.dots.begin(), w.dots.end(), [&](const AimDot& d) { return d.brokenCount == bounces; });
    };
    EXPECT_EQ(count(shortLine, 1), 2);
    EXPECT_EQ(count(shortLine, 2), 0);
    EXPECT_GT(count(longLine, 1), 2);
    EXPECT_GT(count(longLine, 2), 0);
    EXPECT_EQ(shortLine.attach, longLine.attach) << "the walk goes on to the same cell either way";
}

TEST(AimPath, APathLongerThanItsPoolLaysOnlyThePoolsDots) {
    auto in = input(aimAt(68), true, 6000);
    auto full = walkAimPath(in, BoardCells{});
    EXPECT_EQ(full.dots.size(), 50u) << "the path needs more than 50 dots";
    in.maxDots = 5;
    EXPECT_EQ(walkAimPath(in, BoardCells{}).dots.size(), 5u);
}

// A random board hanging from the top: rows 1 to `rows` filled with gaps,
// every bubble held from above.
BoardCells randomBoard(int rows) {
    BoardCells b;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c)
            if (engine::Random::range(0, 9) < (r < rows ? 8 : 5)) b.cells.insert({r, c});
    return b;
}

TEST(AimPath, EveryPredictedCellIsFreeInsideTheGridAndHeld) {
    engine::Random::seed(2024);
    int mended = 0;
    for (int board = 0; board < 40; ++board) {
        BoardCells b = randomBoard(static_cast<int>(engine::Random::range(0, 11)));
        for (int shot = 0; shot < 100; ++shot) {
            float degrees = static_cast<float>(engine::Random::range(-7000, 7000)) / 100.f;
            auto in = input(aimAt(degrees), engine::Random::range(0, 1) == 1);
            in.s0 = static_cast<float>(engine::Random::range(0, 59));
            auto w = walkAimPath(in, b);
            SCOPED_TRACE(testing::Message() << "board " << board << ", " << degrees << " degrees");
            EXPECT_TRUE(Board::isInGrid(w.attach));
            EXPECT_FALSE(b(w.attach)) << "the cell already holds a bubble";
            EXPECT_TRUE(w.attach.row == 1 || (w.hit && adjacent(w.attach, *w.hit))) << "nothing holds the shot there";
            if (!(w.attach == w.walkedAttach)) ++mended;
        }
    }
    // The walk's own cell is the rule; the nearest free cell only stands in
    // where the walk's cell is taken or hangs from nothing.
    EXPECT_LT(mended, 40);
}

TEST(AimPath, ABouncePointInsideATakenCellMovesTheShotToAFreeNeighbour) {
    // Random boards and aims, keeping those where the walk's own cell is
    // taken (the point one step back was a bounce point, never tested).
    engine::Random::seed(77);
    int found = 0;
    for (int board = 0; board < 400 && found < 5; ++board) {
        BoardCells b = randomBoard(static_cast<int>(engine::Random::range(3, 11)));
        for (int shot = 0; shot < 200; ++shot) {
            float degrees = static_cast<float>(engine::Random::range(3000, 7000)) / 100.f;
            if (engine::Random::range(0, 1) == 0) degrees = -degrees;
            auto in = input(aimAt(degrees));
            in.s0 = static_cast<float>(engine::Random::range(0, 59));
            auto w = walkAimPath(in, b);
            if (!b(w.walkedAttach)) continue;
            ++found;
            ASSERT_TRUE(w.hit);
            EXPECT_FALSE(b(w.attach));
            EXPECT_TRUE(adjacent(w.attach, *w.hit) || w.attach.row == 1);
        }
    }
    EXPECT_GT(found, 0) << "no aim met the case";
}

}  // namespace
