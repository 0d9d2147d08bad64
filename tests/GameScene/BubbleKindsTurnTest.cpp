// The special bubbles' own turn: cannons light and fire into the first free
// cell, vary bubbles take new colours, smoke clouds, switches, masks and
// hidden bubbles swap their state, once per turn, with their sounds.

#include <gtest/gtest.h>

#include "BoardRulesFixture.h"
#include "Common/Res.h"
#include "engine/audio/Audio.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2;
// The tests below show the states these codes start in: 5109 begins with switchStatus 1, 801 and
// 1001 turn "Off" on their first turn, and 6008 begins with its cloud showing while 5008 begins
// with it hidden.
constexpr long long CANNON = 5010, SMOKE_OFF = 5008, SMOKE_ON = 6008, SMOKE_WIDE_ON = 6108;
constexpr long long SWITCH_OPEN = 5109, MASK_ON_RED = 801, HIDDEN_RED = 1001, IRON = 5001;

// A board of the given cells (every other cell empty), `rows` rows deep.
Rows cells(std::initializer_list<std::pair<Cell, long long>> filled, int rows = 4) {
    // Cells count from 1 and the vectors from 0, so {2, 5} is written to out[1][4]. Odd rows are
    // the wide ones (12 cells) and even rows the narrow ones (11), which is why getColNum sizes
    // each row. A cell beyond `rows` or beyond its row's width would write out of bounds.
    Rows out(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r) out[static_cast<size_t>(r - 1)].assign(static_cast<size_t>(Board::getColNum(r)), 0);
    for (auto [cell, code] : filled) out[static_cast<size_t>(cell.row - 1)][static_cast<size_t>(cell.col - 1)] = code;
    return out;
}

// Two turns of the special bubbles, as the end of two turns runs them.
void twoTurns(GameLogicObject& g) {
    // No time passes between the two calls: a cannon lit by the first fires in the second without
    // any animation having run.
    g.updateSpecialBubbles();
    g.updateSpecialBubbles();
}

struct CannonCase {
    const char* name;
    Cell cannon;
    std::vector<Cell> taken;       // plain bubbles around it
    std::optional<Cell> expected;  // where its bubble goes, if anywhere
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name when a test
// fails; without it the struct would be shown as raw bytes.
void PrintTo(const CannonCase& k, std::ostream* os) { *os << k.name; }

class CannonFires : public BoardRulesTest, public ::testing::WithParamInterface<CannonCase> {};

TEST_P(CannonFires, IntoTheFirstFreeCellInItsOrder) {
    const CannonCase& k = GetParam();
    std::vector<std::pair<Cell, long long>> filled{{k.cannon, CANNON}};
    // Iron stays where it is through both turns, so a change in occupied() can come from the
    // cannon alone.
    for (Cell c : k.taken) filled.push_back({c, IRON});
    // cells() takes an initializer list, which cannot be made from a vector built at run time. So
    // an empty board is filled here, with the same shift from 1-based cells to 0-based vectors.
    Rows rows = cells({});
    for (auto [cell, code] : filled) rows[static_cast<size_t>(cell.row - 1)][static_cast<size_t>(cell.col - 1)] = code;
    startLevel(rows);
    const auto before = occupied();

    g.updateSpecialBubbles();
    EXPECT_EQ(occupied(), before) << k.name << ": the first turn only lights the fuse";
    EXPECT_TRUE(at(k.cannon)->ignited);

    // The fuse goes out on this turn whether or not a free cell is found.
    g.updateSpecialBubbles();
    EXPECT_FALSE(at(k.cannon)->ignited) << k.name;
    auto after = occupied();
    // The return also protects *k.expected below, which must not be read when the case expects no
    // shot.
    if (!k.expected) {
        EXPECT_EQ(after, before) << k.name;
        return;
    }
    // Exactly one more bubble: the cannon itself stays on the board and fires once, not into
    // several free cells.
    ASSERT_EQ(after.size(), before.size() + 1) << k.name;
    BubblePtr made = at(*k.expected);
    ASSERT_TRUE(made) << k.name;
    EXPECT_EQ(made->type, BubbleType::BUBBLE);
    // It counts at once and shows once the barrel has fired.
    EXPECT_FALSE(made->isVisible());
    wait(0.45f);
    EXPECT_TRUE(made->isVisible());
}

// The order is left, down-left, down-right, right, up-left, up-right, and the cases fill it up
// step by step. The rows are staggered: below a wide row's (1, 6) lie (2, 5) and (2, 6), while
// below a narrow row's (2, 6) lie (3, 6) and (3, 7). At the ends of a wide row the missing
// neighbours are skipped, so (3, 1) has just (4, 1), (3, 2) and (2, 1). Test names allow no spaces
// or commas, hence the generated "Case" plus index.
INSTANTIATE_TEST_SUITE_P(
    Directions, CannonFires,
    ::testing::Values(
        CannonCase{"left first", {1, 6}, {}, Cell{1, 5}},
        CannonCase{"then down-left from a wide row", {1, 6}, {{1, 5}}, Cell{2, 5}},
        CannonCase{"then down-right from a wide row", {1, 6}, {{1, 5}, {2, 5}}, Cell{2, 6}},
        CannonCase{"then right", {1, 6}, {{1, 5}, {2, 5}, {2, 6}}, Cell{1, 7}},
        CannonCase{"the top row never fires up", {1, 6}, {{1, 5}, {2, 5}, {2, 6}, {1, 7}}, std::nullopt},
        CannonCase{"up-left from a narrow row", {2, 6}, {{2, 5}, {3, 6}, {3, 7}, {2, 7}}, Cell{1, 6}},
        CannonCase{"up-right from a narrow row", {2, 6}, {{2, 5}, {3, 6}, {3, 7}, {2, 7}, {1, 6}}, Cell{1, 7}},
        CannonCase{"a wide row's left end skips the left cells", {3, 1}, {{4, 1}, {3, 2}}, Cell{2, 1}},
        CannonCase{"a wide row's left end never fires left", {3, 1}, {{4, 1}, {3, 2}, {2, 1}}, std::nullopt},
        CannonCase{"a wide row's right end never fires right", {3, 12}, {{3, 11}, {4, 11}, {2, 11}}, std::nullopt},
        CannonCase{"a narrow row's right end fires down-right", {2, 11}, {{2, 10}, {3, 11}}, Cell{3, 12}},
        CannonCase{"a narrow row's right end fires up-right", {2, 11}, {{2, 10}, {3, 11}, {3, 12}, {1, 11}},
                   Cell{1, 12}},
        CannonCase{"surrounded, it goes out without firing", {2, 6},
                   {{2, 5}, {3, 6}, {3, 7}, {2, 7}, {1, 6}, {1, 7}}, std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardRulesTest, ACannonInTheLastRowOpensANewRowBelow) {
    // The red at (2, 4) blocks the cannon's first choice, left, so the next one lies in a row that
    // the table does not have yet.
    startLevel(cells({{{1, 5}, R}, {{2, 5}, CANNON}, {{2, 4}, R}}, 2));
    // The board's row tables end at the cannon's row; the cells below them
    // count as free.
    while (g.rowTableCount() > 2) g.bubbleTable.pop_back();
    // The row count is set to match the trimmed table, since the shot must raise both from 2 to 3.
    g.currentRowTotal = 2;
    twoTurns(g);
    ASSERT_TRUE(at({3, 5})) << "down-left of a narrow row is (r + 1, c)";
    EXPECT_EQ(g.rowTableCount(), 3);
    EXPECT_EQ(g.currentRowTotal, 3);
}

TEST_F(BoardRulesTest, TwoCannonsShareTheTurnFirstComeFirstServed) {
    // The first in the pass (row 1) takes (2, 4), the second's first choice,
    // which then takes its next free direction.
    startLevel(cells({{{1, 5}, CANNON}, {{2, 5}, CANNON}, {{1, 4}, IRON}}));
    // For (1, 5) left is iron, so it takes down-left, (2, 4). For (2, 5) that cell is left and now
    // full, so it goes down-left to (3, 5). Three cells and two shots make five.
    twoTurns(g);
    EXPECT_TRUE(at({2, 4}));
    EXPECT_TRUE(at({3, 5}));
    EXPECT_EQ(occupied().size(), 5u);
}

TEST_F(BoardRulesTest, TheFuseSoundLoopsFromItsTurnToTheNextWithoutAFuse) {
    startLevel(cells({{{1, 5}, CANNON}}));
    auto& audio = engine::Audio::instance();
    // Drops what was recorded while the level started, so the search below sees this turn's sounds
    // alone.
    audio.clearRecordedCalls();
    g.updateSpecialBubbles();
    // The id ties the later stopEffect to this very loop; -1 means that no looping fuse sound was
    // found.
    int loopId = -1;
    for (const auto& c : audio.recordedCalls())
        if (c.op == "playEffect" && c.path == Res::IgniteEffect && c.loop) loopId = c.id;
    ASSERT_NE(loopId, -1) << "the fuse starts looping when it is lit";

    audio.clearRecordedCalls();
    g.updateSpecialBubbles();  // it fires: no fuse lit this turn
    bool stopped = false;
    for (const auto& c : audio.recordedCalls()) stopped = stopped || (c.op == "stopEffect" && c.id == loopId);
    EXPECT_TRUE(stopped);
    // The loop stops within the turn's own call, but the shot's sound needs time to run before it
    // is recorded.
    wait(0.4f);
    bool shot = false;
    for (const auto& c : audio.recordedCalls()) shot = shot || (c.op == "playEffect" && c.path == Res::CannonShootEffect);
    EXPECT_TRUE(shot) << "the shot sounds once the barrel has turned";
}

TEST_F(BoardRulesTest, VaryBubblesChangeEveryTurnGroupsTogether) {
    constexpr long long VARY_RED = 301, VARY_BAG = 309, VARY_GROUP = 310;
    // The first three cells share one code and so form one group. ColorNum 4 limits the new
    // colours to 1 to 4.
    startLevel({{VARY_GROUP, VARY_GROUP, VARY_GROUP, VARY_RED, VARY_BAG}}, {{"ColorNum", 4}});
    // The new colours are random, so twelve turns give a repeated colour or a split group many
    // chances to show.
    for (int turn = 0; turn < 12; ++turn) {
        std::vector<int> before;
        for (int c = 1; c <= 5; ++c) before.push_back(at({1, c})->color);
        g.updateVaryBubbleColor();
        EXPECT_TRUE(g.changingColor) << "aiming waits while the covers come up";
        // The call itself leaves the colours alone; they change later, while the covers hide the
        // bubbles.
        for (int c = 1; c <= 5; ++c) EXPECT_EQ(at({1, c})->color, before[static_cast<size_t>(c - 1)]);
        wait(0.45f);
        EXPECT_FALSE(g.changingColor);
        const int group = at({1, 1})->color;
        EXPECT_NE(group, before[0]);
        EXPECT_EQ(at({1, 2})->color, group);
        EXPECT_EQ(at({1, 3})->color, group);
        // The table is keyed by the group's cell code, here 310.
        EXPECT_EQ(g.groupColorTable.at(310), group);
        for (int c = 4; c <= 5; ++c) {
            const int now = at({1, c})->color;
            EXPECT_NE(now, before[static_cast<size_t>(c - 1)]);
            EXPECT_GE(now, 1);
            EXPECT_LE(now, 4);
            EXPECT_TRUE(g.bubbleColorSet.count(now));
        }
        // Lets the change play out before the next turn starts another.
        wait(0.45f);
    }
}

TEST_F(BoardRulesTest, VaryBubblesOfAOneColourLevelKeepTheirColour) {
    startLevel({{301, 310, 310, R}}, {{"ColorNum", 1}});
    // With one colour there is no different one to move to, so the update has to leave without
    // starting a change; a changingColor left true would hold up aiming.
    g.updateVaryBubbleColor();
    EXPECT_FALSE(g.changingColor);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(at({1, c})->color, 1);
}

TEST_F(BoardRulesTest, SmokeCloudsComeAndGoEachTurn) {
    startLevel({{SMOKE_ON, SMOKE_OFF, SMOKE_WIDE_ON, R}});
    auto on = at({1, 1}), off = at({1, 2}), wide = at({1, 3});
    // A bubble whose cloud is off still owns its smoke node, hidden by opacity 0 and scale 0. The
    // assert also guards the dereferences that follow.
    ASSERT_TRUE(on->smoke && off->smoke && wide->smoke);
    EXPECT_TRUE(shows(*std::static_pointer_cast<engine::Sprite>(on->smoke), "smoke1.png"));
    EXPECT_TRUE(shows(*std::static_pointer_cast<engine::Sprite>(wide->smoke), "smoke2.png"));
    EXPECT_EQ(on->smoke->getOpacity(), 255);
    EXPECT_EQ(off->smoke->getOpacity(), 0);
    EXPECT_FLOAT_EQ(off->smoke->getScale(), 0);

    g.updateSpecialBubbles();
    wait(1.3f);
    EXPECT_FALSE(on->smokeEnable);
    EXPECT_EQ(on->smoke->getOpacity(), 0);
    EXPECT_TRUE(off->smokeEnable);
    EXPECT_EQ(off->smoke->getOpacity(), 255);
    EXPECT_NEAR(off->smoke->getScale(), 1, 0.03);
}

TEST_F(BoardRulesTest, SwitchesMasksAndHiddenBubblesSwapOncePerTurn) {
    startLevel({{SWITCH_OPEN, MASK_ON_RED, HIDDEN_RED, R}});
    auto sw = at({1, 1}), mask = at({1, 2}), hidden = at({1, 3});
    // Checked after one call as well as after two: a bubble visited twice in one pass would
    // already be back in its first state here.
    g.updateSpecialBubbles();
    EXPECT_EQ(sw->switchStatus, 2);
    EXPECT_EQ(mask->maskStatus, "Off");
    EXPECT_EQ(hidden->hideStatus, "Off");
    g.updateSpecialBubbles();
    EXPECT_EQ(sw->switchStatus, 1);
    EXPECT_EQ(mask->maskStatus, "On");
    EXPECT_EQ(hidden->hideStatus, "On");
}

TEST_F(BoardRulesTest, AnOpenSwitchClosesAfterTheTurnThatItPricked) {
    // The cell (2, 2) of the narrow row touches (1, 2) and (1, 3), so the shot meets the switch
    // but not the red at (1, 1).
    startLevel({{R, SWITCH_OPEN}});
    // Beside the open switch the shot bursts, and the turn's end closes it.
    land(Y, {2, 2});
    // The shot is judged against the switch as it stands on landing, and the swap follows.
    // Swapping first would let this shot stay and burst the next.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(at({2, 2}));
    EXPECT_EQ(at({1, 2})->switchStatus, 2);
    // Beside the closed switch the next shot stays.
    land(Y, {2, 2});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(at({2, 2}));
}

TEST_F(BoardRulesTest, NothingTakesItsTurnOnceTheLevelIsWon) {
    startLevel({{SWITCH_OPEN, 310, CANNON}});
    // Both updates are called below because they are separate entry points, and each has to
    // respect gameWin.
    g.gameWin = true;
    const int colour = at({1, 2})->color;
    g.updateVaryBubbleColor();
    g.updateSpecialBubbles();
    EXPECT_EQ(at({1, 1})->switchStatus, 1);
    EXPECT_FALSE(at({1, 3})->ignited);
    EXPECT_FALSE(g.changingColor);
    EXPECT_EQ(at({1, 2})->color, colour);
}

}  // namespace
}  // namespace boardtest
