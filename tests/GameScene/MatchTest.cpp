// Which bubbles burst together when a shot lands: groups of three or more
// of the shot's colour, what cuts a group, locks and their chains, the
// ring delays and the extra score.

#include <gtest/gtest.h>

#include "BoardRulesFixture.h"
#include "engine/ui/Text.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2, B = 3, G = 4;
// A chain piece or a lock of lock group `group` over a plain bubble of
// colour `k` (picture 1, no turn).
constexpr long long chain(long long k, long long group = 1) { return 100000000 + 1000000 + group * 10000 + k; }
constexpr long long lock(long long k, long long group = 1) { return 200000000 + 1000000 + group * 10000 + k; }
constexpr long long IRON = 5001, MASK_ON_RED = 801, HIDDEN_RED = 1001;

struct MatchCase {
    const char* name;
    Rows rows;
    long long shot;
    Cell cell;
    std::vector<Cell> left;  // what stays on the board
};

class Matching : public BoardRulesTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(Matching, BurstsTheGroupOfTheShotsColour) {
    const MatchCase& m = GetParam();
    startLevel(m.rows);
    land(m.shot, m.cell);
    ASSERT_TRUE(settle());
    EXPECT_EQ(occupied(), m.left) << m.name;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, Matching,
    ::testing::Values(
        MatchCase{"two of a colour stay", {{R}}, R, {1, 2}, {{1, 1}, {1, 2}}},
        MatchCase{"three in a wide row burst", {{R, R}}, R, {1, 3}, {}},
        MatchCase{"three across a wide and a narrow row burst", {{R}, {R}}, R, {1, 2}, {}},
        MatchCase{"a narrow row links two wide rows", {{B, B}, {0, R}, {0, R}}, R, {2, 3}, {{1, 1}, {1, 2}}},
        MatchCase{"another colour keeps two parts apart", {{R, R, Y, R, R}}, R, {2, 3}, {{1, 1}, {1, 2}, {1, 3}}},
        MatchCase{"an iron bubble keeps two parts apart", {{R, R, IRON, R, R}}, R, {2, 3}, {{1, 1}, {1, 2}, {1, 3}}},
        MatchCase{"a closed mask keeps two parts apart",
                  {{R, R, MASK_ON_RED, R, R}}, R, {2, 3}, {{1, 1}, {1, 2}, {1, 3}}},
        MatchCase{"a hidden bubble keeps two parts apart",
                  {{R, R, HIDDEN_RED, R, R}}, R, {2, 3}, {{1, 1}, {1, 2}, {1, 3}}},
        MatchCase{"a chain piece keeps two parts apart",
                  {{R, R, chain(R), R, R}}, R, {2, 3}, {{1, 1}, {1, 2}, {1, 3}}},
        MatchCase{"a lock bursts with the group but passes nothing on",
                  {{R, lock(R), R, R}}, R, {1, 5}, {{1, 1}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, MembersBeyondRingThreeBurstLaterRingByRing) {
    // Seven reds in a line: the shot is ring 0, (1, 7) ring 1 ... (1, 1) ring 7.
    startLevel({{R, R, R, R, R, R, R}});
    land(R, {1, 8});
    std::map<int, int> goneAt;  // column -> frame its cell emptied
    for (int frame = 1; frame <= 30; ++frame) {
        step();
        for (int c = 1; c <= 8; ++c)
            if (!goneAt.count(c) && !at({1, c})) goneAt[c] = frame;
    }
    ASSERT_EQ(goneAt.size(), 8u);
    // Rings 0 to 3 together; ring k from 4 on after k x 0.032 s.
    for (int c = 5; c <= 8; ++c) EXPECT_EQ(goneAt[c], goneAt[8]) << "column " << c;
    for (int ring = 4; ring <= 7; ++ring) {
        const int col = 8 - ring;
        const double expected = goneAt[8] + ring * 0.032 * 60;
        EXPECT_NEAR(goneAt[col], expected, 1.0) << "ring " << ring;
    }
    EXPECT_TRUE(settle());
}

struct ExtraCase {
    const char* name;
    Rows rows;
    Cell cell;
    int combo;
    long long removalPoints;
    int extra;
    const char* word;  // "" for none
};

class ExtraScore : public BoardRulesTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraScore, IsTheComboTimesTheGroupsWeight) {
    const ExtraCase& e = GetParam();
    startLevel(e.rows);
    g.combo = e.combo;
    const long long before = g.score;
    land(R, e.cell);
    step(2);
    // The word that is about to show carries the points.
    auto shows = [&](const std::shared_ptr<engine::Node>& word, const std::shared_ptr<engine::Node>& label) {
        auto text = std::dynamic_pointer_cast<engine::ui::LabelWidget>(label);
        return word && word->getNumberOfRunningActions() > 0 && text && text->getString() == std::to_string(e.extra);
    };
    EXPECT_EQ(std::string(e.word) == "Cool", shows(g.coolWord, g.coolScore)) << e.name;
    EXPECT_EQ(std::string(e.word) == "Great", shows(g.greatWord, g.greatScore)) << e.name;
    EXPECT_EQ(std::string(e.word) == "Amazing", shows(g.amazingWord, g.amazingScore)) << e.name;
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.score - before, e.removalPoints + e.extra) << e.name;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ExtraScore,
    ::testing::Values(
        ExtraCase{"no combo, no extra", {{R, R}}, {1, 3}, 0, 30, 0, ""},
        ExtraCase{"combo 1 on three plain bubbles", {{R, R}}, {1, 3}, 1, 30, 30, "Cool"},
        ExtraCase{"combo 6 on five plain bubbles stays Cool", {{R, R, R, R}}, {1, 5}, 6, 50, 300, "Cool"},
        // Three locks and two plain bubbles: weight 320.
        ExtraCase{"above 300 is Great", {{0, lock(R, 1), lock(R, 2)}, {lock(R, 3), 0, R}}, {2, 2}, 1, 320, 320, "Great"},
        // Two kittens and a plain shot: weight 1010.
        ExtraCase{"above 500 is Amazing", {{101, 101}}, {1, 3}, 1, 1010, 1010, "Amazing"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, AMatchedLockFreesItsChainRingByRing) {
    // Chain pieces (1, 1) to (1, 3) hang from the lock at (1, 4); the shot
    // at (2, 5) matches the red under (2, 4) and the lock.
    startLevel({{chain(B), chain(B), chain(B), lock(R)}, {0, 0, 0, R}});
    land(R, {2, 5});
    std::map<int, int> freedAt;
    for (int frame = 1; frame <= 30; ++frame) {
        step();
        for (int c = 1; c <= 3; ++c)
            if (!freedAt.count(c) && at({1, c}) && at({1, c})->type == BubbleType::BUBBLE) freedAt[c] = frame;
    }
    ASSERT_EQ(freedAt.size(), 3u) << "every piece is freed and stays on the board";
    EXPECT_NEAR(freedAt[2] - freedAt[3], 6, 1);   // 0.1 s after the first ring
    EXPECT_NEAR(freedAt[1] - freedAt[3], 12, 1);  // 0.2 s after it
    ASSERT_TRUE(settle());
    EXPECT_EQ(occupied(), (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}}));

    // At the next landing the freed pieces are plain blue bubbles.
    land(B, {2, 1});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(occupied().empty());
}

TEST_F(BoardRulesTest, ALockThatSeveralGroupsOfOneRainbowReachCountsOnce) {
    // The rainbow at (2, 2) touches the red lock at (1, 2) and the reds at
    // (1, 3) and (2, 1), which touch the lock but not each other.
    startLevel({{0, lock(R), R}, {R}});
    g.colorBallUsed = true;
    const long long before = g.score;
    land(R, {2, 2});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(occupied().empty());
    // The lock once and two plain bubbles (combo 0: no extra score).
    EXPECT_EQ(g.score - before, 100 + 10 + 10);
}

}  // namespace
}  // namespace boardtest
