// The same level, clock and shots give the same game, shot for shot: the
// level bot's plays and a replayed script depend on it. Every random draw of
// a level (the colour bag, gifts, cannons, vary bubbles, the falling
// bubbles' push, the bonus shots) comes from the shared generator, which
// the level start seeds from the clock; nothing a level before it left
// behind may change the game.
#include <cmath>
#include <sstream>

#include "BoardRulesFixture.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Random.h"

namespace boardtest {
namespace {

constexpr long long chain(long long group, long long kind) { return 100000000LL + 1000000 + group * 10000 + kind; }

// Every kind whose turn or removal draws at random: bag colours (9, 109,
// groups), vary bubbles, gifts, a cannon; clouds, chains and ice for the
// drops; below them plain rows that fall into the buckets.
nlohmann::json mixedLevel() {
    Rows rows = {
        {1, 9, 2, 309, 3, 5007, 1, 9, 1, 5005, 2, 3},
        {9, 110, 110, 5010, 1, 2, 9, 310, 310, 3, 1},
        {2, 3, 5002, 1, 9, chain(1, 2), chain(1, 2), 2, 203, 9, 5007, 1},
        {3, 1, 1, 2, 9, 3, 3, 1, 2, 9, 3},
        {1, 2, 3, 2, 1, 2, 3, 1, 1, 2, 3, 3},
        {2, 9, 2, 1, 3, 9, 1, 2, 1, 9, 2},
    };
    auto level = testsupport::playableLevel();
    level["BubbleMap"] = mapOf(rows);
    level["ColorNum"] = 3;
    level["BallNum"] = 14;
    level["GameMode"] = "Star";
    level["GoalNum"] = 0;
    return level;
}

// The shots a level is played with.
constexpr int kShots = 14;

class SameGame : public BoardRulesTest {
protected:
    // What a turn leaves behind: score, shots, combo, the launcher and
    // every cell.
    std::string fingerprint() const {
        std::ostringstream s;
        s << g.score << " " << g.ballNum << " " << g.combo << " " << g.goalNum << " |";
        for (const BubblePtr& b : {g.readyBubble, g.shootBubbleList[0], g.shootBubbleList[1]})
            s << " " << (b ? b->color : 0);
        s << " |";
        for (Cell c : occupied()) {
            BubblePtr b = at(c);
            s << " " << c.row << "," << c.col << ":" << typeName(b->type) << b->color;
        }
        return s.str();
    }

    // As a player aims: toward the cell with the most bubbles of the ready
    // bubble's colour beside it, the first such aim from the left.
    engine::Vec2 bestAim() {
        engine::Vec2 best = g.readyBubblePos + engine::Vec2{0, 300};
        int most = -1;
        for (int degrees = -68; degrees <= 68; degrees += 2) {
            const double a = degrees * M_PI / 180;
            engine::Vec2 to = g.readyBubblePos + engine::Vec2{static_cast<float>(300 * std::sin(a)),
                                                              static_cast<float>(300 * std::cos(a))};
            g.simGuideLine(to);
            if (!g.guideLineOk) continue;
            int same = 0;
            for (Neighbour n : kMatchOrder) {
                BubblePtr b = g.getNeighbour({g.prevGuideLinePointRow, g.prevGuideLinePointCol}, n);
                same += b && g.readyBubble && b->color == g.readyBubble->color;
            }
            if (same > most) {
                most = same;
                best = to;
            }
        }
        g.hideGuideLine();
        return best;
    }

    // The level played from its start under that clock; one fingerprint
    // per shot, the last once the level is decided.
    std::vector<std::string> play(const nlohmann::json& level, double clock) {
        engine::clock::set(clock);
        enterLevel(level);
        waitUntilAimable();
        std::vector<std::string> turns;
        for (int shot = 0; shot < kShots && !g.levelComplete; ++shot) {
            waitUntilAimable();
            aimAndShoot(bestAim());
            EXPECT_TRUE(waitForLanding());
            EXPECT_TRUE(settle()) << "turn " << turns.size();
            step(30);
            turns.push_back(fingerprint());
        }
        for (int f = 0; f < 60 * 20 && g.gameWin && !g.winRecorded; ++f) step();
        turns.push_back(fingerprint() + (g.gameWin ? " won" : g.levelComplete ? " lost" : ""));
        return turns;
    }
};

TEST_F(SameGame, TheSameLevelClockAndShotsPlayTheSameGame) {
    const auto first = play(mixedLevel(), 1773144123.0);
    // Another game in between, with its own draws, falls and bonus shots.
    auto other = mixedLevel();
    other["BallNum"] = 6;
    play(other, 1773144123.0 + 12345);
    const auto again = play(mixedLevel(), 1773144123.0);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]) << "turn " << i;

    // The draws do depend on the seed the clock gives.
    EXPECT_NE(play(mixedLevel(), 1773144123.0 + 7), first);
}

}  // namespace
}  // namespace boardtest
