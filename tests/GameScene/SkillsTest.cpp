// The four skills' blasts and the phoenix egg's: which cells each takes,
// when, with what points, and that the turn's counters come back to rest;
// the charging of the bottles and the report counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardRulesFixture.h"
#include "GameScene/GameSceneUI.h"

namespace boardtest {
namespace {

constexpr long long FIRE = 701, FLASH = 702, ICE_SKILL = 703, WIND = 704;
constexpr long long IRON = 5001, HIDDEN_BLUE = 1003, ICE_RED = 201;

// A full board of `rows` rows: plain bubbles of colours 1 and 3 in a
// pattern without three of a kind in a group, so nothing matches by
// itself; `special` puts other codes in given cells.
Rows fullBoard(int rows, std::vector<std::pair<Cell, long long>> special = {}) {
    Rows out(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) out[static_cast<size_t>(r - 1)].push_back((r + c) % 2 ? 1 : 3);
    for (auto [cell, code] : special) out[static_cast<size_t>(cell.row - 1)][static_cast<size_t>(cell.col - 1)] = code;
    return out;
}

std::set<std::pair<int, int>> asSet(const std::vector<Cell>& cells) {
    std::set<std::pair<int, int>> s;
    for (Cell c : cells) s.insert({c.row, c.col});
    return s;
}

// The cells of the grid within `steps` steps of a cell.
std::set<std::pair<int, int>> within(Cell centre, int steps) {
    std::set<std::pair<int, int>> seen{{centre.row, centre.col}};
    std::vector<Cell> edge{centre};
    for (int k = 0; k < steps; ++k) {
        std::vector<Cell> next;
        for (Cell c : edge)
            for (Neighbour n : kMatchOrder) {
                Cell m = Board::neighbour(c, n);
                if (seen.insert({m.row, m.col}).second) next.push_back(m);
            }
        edge = next;
    }
    std::set<std::pair<int, int>> inGrid;
    for (auto [r, c] : seen)
        if (Board::isInGrid({r, c})) inGrid.insert({r, c});
    return inGrid;
}

// The frame a cell emptied at, -1 if it never did.
int when(const std::map<std::pair<int, int>, int>& frames, int row, int col) {
    auto it = frames.find({row, col});
    return it == frames.end() ? -1 : it->second;
}

class Skills : public BoardRulesTest {
protected:
    // Sets the skill bubble in `cell` off as a landing next to it would,
    // then runs the turn out. Answers the cells it emptied.
    std::set<std::pair<int, int>> fire(Cell cell) {
        auto before = asSet(occupied());
        g.processSkillBubble(cell.row, cell.col);
        EXPECT_TRUE(g.skillUsed);
        EXPECT_TRUE(settle()) << "the counters come back to rest";
        auto after = asSet(occupied());
        std::set<std::pair<int, int>> gone;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::inserter(gone, gone.begin()));
        return gone;
    }
    // The frame (from now) at which each listed cell empties.
    std::map<std::pair<int, int>, int> emptiedAt(const std::vector<Cell>& cells, int frames) {
        std::map<std::pair<int, int>, int> at;
        for (int f = 1; f <= frames; ++f) {
            step();
            for (Cell c : cells)
                if (!at.count({c.row, c.col}) && !g.getBubble(c)) at[{c.row, c.col}] = f;
        }
        return at;
    }
};

TEST_F(Skills, FireTakesTheHexagonOfRadiusTwoAlsoAtTheEdges) {
    for (Cell centre : {Cell{4, 6}, Cell{1, 1}, Cell{3, 12}, Cell{2, 11}}) {
        startLevel(fullBoard(7, {{centre, FIRE}}));
        const long long score = g.score;
        EXPECT_EQ(fire(centre), within(centre, 2)) << "fire at " << centre.row << ", " << centre.col;
        // The 18 others by the skill, the fire's own bubble as a plain one.
        const long long taken = static_cast<long long>(within(centre, 2).size());
        EXPECT_EQ(g.score - score, (taken - 1) * 250 + 10);
        EXPECT_EQ(g.removeCount, 0);
    }
}

TEST_F(Skills, FireBurnsEveryCellForThreeQuartersOfASecondEvenOutsideTheBoard) {
    startLevel(fullBoard(5, {{{1, 1}, FIRE}}));
    auto flames = [&] {
        int n = 0;
        for (const auto& child : g.layer()->getChildren()) {
            auto s = std::dynamic_pointer_cast<engine::Sprite>(child);
            n += s && child->getLocalZOrder() == GameConfig::BubbleZOrder + 2 ? 1 : 0;
        }
        return n;
    };
    g.processSkillBubble(1, 1);
    EXPECT_EQ(flames(), 18) << "ring one and ring two, cells off the board too";
    EXPECT_EQ(g.removeCount, 19);
    wait(0.7);
    EXPECT_GT(g.removeCount, 0) << "the outer ring still burns";
    wait(0.15);
    EXPECT_EQ(g.removeCount, 0);
}

TEST_F(Skills, AFireInTheRingOfAnotherFiresOnceWhenItsFlameEnds) {
    startLevel(fullBoard(7, {{{4, 6}, FIRE}, {{4, 7}, FIRE}}));
    auto gone = fire({4, 6});
    auto both = within({4, 6}, 2);
    auto second = within({4, 7}, 2);
    both.insert(second.begin(), second.end());
    EXPECT_EQ(gone, both);
}

struct WindCase {
    const char* name;
    Cell wind;
    std::vector<Cell> taken;
};

void PrintTo(const WindCase& w, std::ostream* os) { *os << w.name; }

class WindStripe : public Skills, public ::testing::WithParamInterface<WindCase> {};

TEST_P(WindStripe, TakesTheColumnFromTheRowBelowToSixRowsAbove) {
    const WindCase& w = GetParam();
    startLevel(fullBoard(9, {{w.wind, WIND}}));
    std::vector<Cell> taken = w.taken;
    taken.push_back(w.wind);
    EXPECT_EQ(fire(w.wind), asSet(taken)) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindStripe,
    ::testing::Values(
        WindCase{"a wide row: the narrow rows straddle to the left",
                 {7, 5},
                 {{8, 5}, {8, 4}, {6, 5}, {6, 4}, {5, 5}, {4, 5}, {4, 4}, {3, 5}, {2, 5}, {2, 4}, {1, 5}}},
        WindCase{"a narrow row: the wide rows straddle to the right; rows above row 1 are skipped",
                 {4, 6},
                 {{5, 6}, {5, 7}, {3, 6}, {3, 7}, {2, 6}, {1, 6}, {1, 7}}},
        WindCase{"row 1 clears only the row below", {1, 4}, {{2, 4}, {2, 3}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Skills, WindGoesUpRowByRow) {
    startLevel(fullBoard(9, {{{8, 5}, WIND}}));
    g.processSkillBubble(8, 5);
    auto at = emptiedAt({{9, 5}, {7, 5}, {5, 5}, {2, 5}}, 40);
    // (wind row + 2 - i) x 0.06 s: the row below after 0.06 s, six above
    // after 0.48 s (a frame later at most).
    EXPECT_NEAR(when(at, 9, 5), 0.06 * 60, 1.5);
    EXPECT_NEAR(when(at, 7, 5), 0.18 * 60, 1.5);
    EXPECT_NEAR(when(at, 5, 5), 0.30 * 60, 1.5);
    EXPECT_NEAR(when(at, 2, 5), 0.48 * 60, 1.5);
    EXPECT_TRUE(settle());
}

TEST_F(Skills, IceTakesItsWholeRowOutwardAndGoesItselfAfterASecond) {
    startLevel(fullBoard(4, {{{3, 4}, ICE_SKILL}, {{3, 9}, HIDDEN_BLUE}}));
    std::vector<Cell> row;
    for (int c = 1; c <= 12; ++c) row.push_back({3, c});
    g.processSkillBubble(3, 4);
    auto at = emptiedAt(row, 70);
    EXPECT_NEAR(when(at, 3, 5), 0.10 * 60, 1.5);
    EXPECT_NEAR(when(at, 3, 3), 0.10 * 60, 1.5);
    EXPECT_NEAR(when(at, 3, 12), 0.45 * 60, 1.5);
    EXPECT_NEAR(when(at, 3, 1), 0.20 * 60, 1.5);
    EXPECT_NEAR(when(at, 3, 4), 1.0 * 60, 1.5) << "the ice bubble itself";
    EXPECT_EQ(when(at, 3, 9), -1) << "a hidden bubble stays";
    EXPECT_TRUE(settle());
}

TEST_F(Skills, IceInANarrowRowFindsNoTwelfthCell) {
    startLevel(fullBoard(2, {{{2, 6}, ICE_SKILL}}));
    std::vector<Cell> all;
    for (int c = 1; c <= 11; ++c) all.push_back({2, c});
    EXPECT_EQ(fire({2, 6}), asSet(all));
}

TEST_F(Skills, FlashTurnsItsStarYellowAndTakesTheYellowGroup) {
    startLevel(fullBoard(7, {{{4, 6}, FLASH}}));
    const long long score = g.score;
    auto gone = fire({4, 6});
    // One and two steps in each of the six directions, and the flash.
    std::set<std::pair<int, int>> star{{4, 6}};
    for (Neighbour n : kMatchOrder) {
        Cell one = Board::neighbour({4, 6}, n), two = Board::neighbour(one, n);
        star.insert({one.row, one.col});
        star.insert({two.row, two.col});
    }
    EXPECT_EQ(gone, star);
    EXPECT_EQ(g.score - score, 12 * 250) << "the recoloured bubbles go as by a skill; the flash adds nothing";
}

TEST_F(Skills, AFlashMeltsTheIceItRecoloursWithoutTakingTheBubble) {
    startLevel(fullBoard(7, {{{4, 6}, FLASH}, {{4, 7}, ICE_RED}}));
    fire({4, 6});
    BubblePtr b = at({4, 7});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->type, BubbleType::BUBBLE);
    EXPECT_EQ(b->color, 2);
}

TEST_F(Skills, ALoneFlashTakesOnlyItself) {
    Rows rows = fullBoard(5);
    for (auto& r : rows) std::fill(r.begin(), r.end(), IRON);
    rows[1][5] = FLASH;
    startLevel(rows);
    EXPECT_EQ(fire({2, 6}), (std::set<std::pair<int, int>>{{2, 6}}));
}

TEST_F(Skills, TheEggTakesNineRowsAtMostCutBelowByTheLowestOccupiedRow) {
    // The egg lands in row 11; the band runs from its row up to row 7,
    // the bottom row at once and each higher row 0.08 s later.
    startLevel(fullBoard(10));
    g.dragonEggUsed = true;
    land(IRON, {11, 5});
    std::vector<Cell> probe{{10, 5}, {9, 5}, {8, 5}, {7, 5}, {6, 5}};
    auto frames = emptiedAt(probe, 100);
    EXPECT_EQ(when(frames, 6, 5), -1) << "row 6 is above the band";
    EXPECT_NEAR(when(frames, 9, 5) - when(frames, 10, 5), 0.08 * 60, 1.5);
    EXPECT_NEAR(when(frames, 7, 5) - when(frames, 10, 5), 0.24 * 60, 1.5);
    EXPECT_TRUE(settle());
    for (int r = 7; r <= 11; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) EXPECT_FALSE(at({r, c})) << r << ", " << c;
    for (int c = 1; c <= Board::getColNum(6); ++c) EXPECT_TRUE(at({6, c}));
    EXPECT_EQ(g.booster_usage[4], 1);
}

TEST_F(Skills, TheEggsBubblesGoWithOrdinaryPointsAndCharge) {
    startLevel(fullBoard(3));
    g.dragonEggUsed = true;
    const long long score = g.score;
    land(IRON, {4, 5});
    ASSERT_TRUE(settle());
    // Every bubble of rows 1 to 3 goes at 10, the egg without points.
    const int bubbles = 12 + 11 + 12;
    EXPECT_GE(g.score - score, bubbles * 10);
    EXPECT_GT(g.skillBottles[0].currBubbleCount + (g.skillBottles[0].charged ? 10 : 0), 0)
        << "red bubbles charge the fire bottle";
}

TEST_F(Skills, ASkillBubbleInTheEggsBandFiresAndLeavesTheBoard) {
    // Irons stay through the egg and the fire, and keep the fire's cell held.
    Rows rows = fullBoard(2);
    for (auto& r : rows) std::fill(r.begin(), r.end(), IRON);
    rows[1][4] = FIRE;
    startLevel(rows);
    g.dragonEggUsed = true;
    land(IRON, {3, 5});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(g.skillUsed);
    EXPECT_FALSE(at({2, 5})) << "the fire bubble went with its own blast";
    EXPECT_EQ(occupied().size(), 12u + 10u);
}

TEST_F(Skills, ChargingCountsColoursOneToFourOutsideASkillsShot) {
    startLevel(fullBoard(2), {{"Skill", {1, 1, 1, 1}}, {"SkillChargeNum", {5, 5, 5, 5}}});
    auto& bottles = g.skillBottles;
    for (int i = 0; i < 3; ++i) g.chargeSkill(1);
    EXPECT_EQ(bottles[0].currBubbleCount, 3);
    EXPECT_DOUBLE_EQ(bottles[0].percent, 60);
    g.chargeSkill(5);
    g.chargeSkill(-1);
    g.skillUsed = true;
    g.chargeSkill(2);
    g.skillUsed = false;
    EXPECT_EQ(bottles[1].currBubbleCount, 0) << "nothing charges during a shot in which a skill fired";
    for (int i = 0; i < 2; ++i) g.chargeSkill(1);
    EXPECT_TRUE(bottles[0].charged);
    EXPECT_EQ(bottles[0].currBubbleCount, 0) << "the count restarts";
    EXPECT_DOUBLE_EQ(bottles[0].percent, 100);
    g.chargeSkill(1);
    EXPECT_EQ(bottles[0].currBubbleCount, 0) << "a charged bottle counts no further";
}

TEST_F(Skills, ArmingTurnsTheReadyBubbleIntoTheSkill) {
    startLevel(fullBoard(2));
    struct Case {
        int tag;
        const char* skill;
        int slot;
    };
    for (const Case& k : {Case{401, "fire", 5}, Case{402, "flash", 8}, Case{403, "ice", 7}, Case{404, "wind", 6}}) {
        g.changeShootBubbleToSkillBubble(k.tag);
        EXPECT_EQ(g.readyBubble->type, BubbleType::SKILL_BUBBLE);
        EXPECT_EQ(g.readyBubble->color, NO_COLOR);
        EXPECT_EQ(g.readyBubble->skill, k.skill);
        EXPECT_EQ(g.booster_usage[static_cast<size_t>(k.slot)], 1) << k.skill;
        EXPECT_FALSE(g.bubbleSwitchable());
    }
}

TEST_F(Skills, AnArmedShotFiresWhereItLands) {
    startLevel(fullBoard(4));
    g.changeShootBubbleToSkillBubble(401);
    g.btnSkillUsed = true;
    // The flight hands the armed bubble over as it is.
    g.shootingBubble = g.readyBubble;
    g.readyBubble.reset();
    g.prevGuideLinePointRow = 5;
    g.prevGuideLinePointCol = 6;
    g.attachShootBubble();
    EXPECT_FALSE(g.btnSkillUsed);
    ASSERT_TRUE(settle());
    for (auto [r, c] : within({5, 6}, 2)) EXPECT_FALSE(at({r, c})) << r << ", " << c;
}

TEST_F(Skills, ReportCountersStopAtNine) {
    startLevel(fullBoard(2));
    for (int i = 0; i < 12; ++i) {
        g.addBooster_usage(3);
        g.addBooster_purchase(12);
    }
    g.addBooster_usage(13);
    g.addBooster_purchase(0);
    EXPECT_EQ(g.booster_usage[3], 9);
    EXPECT_EQ(g.booster_purchase[12], 9);
}

}  // namespace
}  // namespace boardtest
