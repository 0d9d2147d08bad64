// Removal by kind: the points of every kind by the way it leaves, what
// ice, crystals, gifts and the add and minus bubbles do, the labels, and
// the pending-removal count.

#include <gtest/gtest.h>

#include <algorithm>

#include "BoardRulesFixture.h"
#include "Common/Res.h"
#include "engine/audio/Audio.h"
#include "engine/resources/Label.h"

namespace boardtest {
namespace {

constexpr long long R = 1, Y = 2;
// A lock of group 1 with picture 1 over a bubble of kind k: lock(R) is 201010001. A chain piece
// differs only in its leading digit, so chain(R) is 101010001.
constexpr long long lock(long long k) { return 200000000 + 1000000 + 10000 + k; }
constexpr long long chain(long long k) { return 100000000 + 1000000 + 10000 + k; }

// One kind's map code and the points it brings when removed plainly, with skillRemove set, and
// with a star attached.
struct PointsCase {
    long long code;
    int plain, bySkill, withStar;
};

class RemovalPoints : public BoardRulesTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(RemovalPoints, FollowTheKindAndTheWayItGoes) {
    const PointsCase& p = GetParam();
    // Three of the kind apart in row 1, a yellow below to keep the board.
    startLevel({{p.code, 0, p.code, 0, p.code}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Y}});
    // Calls doRemoveBubble directly, with no shot and no match, so neither a combo nor a
    // neighbour's points can mix into the difference. The skill flag and the star have to be on
    // the bubble before the call, since they decide its price.
    auto removeAndScore = [&](Cell c, bool skill, bool star) {
        BubblePtr b = at(c);
        b->skillRemove = skill;
        if (star) b->star = engine::Sprite::create();
        const long long before = g.score;
        g.doRemoveBubble(b, true, false, "test", false);
        // The cell must be empty as soon as the call returns, without a single frame stepped.
        EXPECT_EQ(at(c), nullptr) << typeName(b->type) << " leaves its cell";
        return g.score - before;
    };
    // The name is read before the first removal, which empties this cell.
    const std::string kind = typeName(at({1, 1})->type);
    EXPECT_EQ(removeAndScore({1, 1}, false, false), p.plain) << kind;
    EXPECT_EQ(removeAndScore({1, 3}, true, false), p.bySkill) << kind << " by a skill";
    EXPECT_EQ(removeAndScore({1, 5}, false, true), p.withStar) << kind << " with a star";
}

// For ordinary kinds the way of leaving replaces the kind's own points: a red is worth 10, but 250
// by a skill and 500 with a star. Codes 5005, 1201, 901 and 1101 stay at 50 whichever way they go.
// 5109 and 5008 take the skill's 250 but ignore a star, and the last three bring nothing in any
// column.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RemovalPoints,
    ::testing::Values(PointsCase{R, 10, 250, 500}, PointsCase{301, 30, 250, 500}, PointsCase{401, 20, 250, 500},
                      PointsCase{501, 20, 250, 500}, PointsCase{601, 20, 250, 500},
                      PointsCase{201, 30, 250, 500},  // ice removed whole
                      PointsCase{lock(R), 100, 250, 500}, PointsCase{101, 500, 250, 500},
                      PointsCase{5002, 500, 250, 500},  // a crystal taken whole is worth a kitten
                      PointsCase{5005, 50, 50, 50}, PointsCase{1201, 50, 50, 50}, PointsCase{901, 50, 50, 50},
                      PointsCase{1101, 50, 50, 50}, PointsCase{5109, 50, 250, 50}, PointsCase{5008, 30, 250, 30},
                      PointsCase{5004, 0, 0, 0}, PointsCase{5006, 0, 0, 0}, PointsCase{5007, 0, 0, 0}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

class NeverRemoved : public BoardRulesTest, public ::testing::WithParamInterface<long long> {};

// The arguments are the same as in the removals that succeed above, so the refusal comes from the
// bubble's kind alone.
TEST_P(NeverRemoved, StaysAndScoresNothing) {
    startLevel({{GetParam(), Y}});
    BubblePtr b = at({1, 1});
    const long long before = g.score;
    g.doRemoveBubble(b, true, false, "test", false);
    // Compares the pointer, so a new bubble put into the cell in its place would fail too.
    EXPECT_EQ(at({1, 1}), b);
    EXPECT_EQ(g.score, before);
    EXPECT_FALSE(b->removed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NeverRemoved,
                         ::testing::Values(chain(R), 801 /* mask closed */, 1001 /* hidden */, 5001 /* iron */,
                                           5003 /* thorn */, 5010 /* cannon */),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

// Counts over everything recorded since the last clearRecordedCalls, so a test has to clear the
// record just before the action it measures.
int effectsPlayed(const std::string& sound) {
    const auto& calls = engine::Audio::instance().recordedCalls();
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.op == "playEffect" && c.path == sound; }));
}

TEST_F(BoardRulesTest, MatchedIceOnlyMeltsAndItsSoundPlaysOncePerShot) {
    startLevel({{201, 201}});
    // Cleared after the level start, so that only sounds made by the shot are counted.
    engine::Audio::instance().clearRecordedCalls();
    const long long before = g.score;
    land(R, {1, 3});
    ASSERT_TRUE(settle());
    // The two ice bubbles and the red shot form a group of three, yet only the shot leaves. The
    // ice turns into plain reds that stay in their cells.
    EXPECT_EQ(occupied(), (std::vector<Cell>{{1, 1}, {1, 2}}));
    for (Cell c : occupied()) {
        EXPECT_EQ(at(c)->type, BubbleType::BUBBLE);
        EXPECT_EQ(at(c)->color, R);
        EXPECT_FALSE(at(c)->removed);
    }
    EXPECT_EQ(g.score - before, 10) << "only the shot scores";
    EXPECT_EQ(effectsPlayed(Res::IceBreakEffect), 1);
}

class CrystalsBesideABurst : public BoardRulesTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrystalsBesideABurst, TurnToItsColourForThirtyTimesTheCombo) {
    const int combo = GetParam();
    // Both crystals touch the red at (1, 2).
    startLevel({{5002, R, R}, {5002}});
    // The combo is set after the level start, which resets it, and before the landing, which uses
    // it.
    g.combo = combo;
    const long long before = g.score;
    land(R, {1, 4});
    ASSERT_TRUE(settle());
    for (Cell c : {Cell{1, 1}, Cell{2, 1}}) {
        ASSERT_NE(at(c), nullptr);
        EXPECT_EQ(at(c)->type, BubbleType::BUBBLE);
        EXPECT_EQ(at(c)->color, R);
    }
    const int crystal = 30 * (1 + combo);
    // The burst is the three reds (1, 2) to (1, 4) at 10 each, plus the extra score of the combo
    // times 30. With combo 0 the total is 30 + 0 + 60 = 90; with combo 2 each crystal brings 90,
    // so it is 30 + 60 + 180 = 270.
    EXPECT_EQ(g.score - before, 3 * 10 + combo * 30 + 2 * crystal);
}

INSTANTIATE_TEST_SUITE_P(Combos, CrystalsBesideABurst, ::testing::Values(0, 2));

TEST_F(BoardRulesTest, AGiftBesideABurstOpensIntoABonusBubble) {
    startLevel({{5007, R, R}});
    const long long before = g.score;
    land(R, {1, 4});
    ASSERT_TRUE(settle());
    ASSERT_NE(at({1, 1}), nullptr);
    const BubbleType t = at({1, 1})->type;
    // What the gift holds is drawn at random, so any of the three bonus kinds is accepted.
    EXPECT_TRUE(t == BubbleType::SKILL_BUBBLE || t == BubbleType::CHARGE_SKILL_BUBBLE || t == BubbleType::ADD_BUBBLE)
        << typeName(t);
    // Three reds at 10, and 30 for opening the gift. The same code taken off the board directly
    // brings nothing, as the table of kinds above shows.
    EXPECT_EQ(g.score - before, 30 + 30);
}

// A launcher before and after one add or minus bubble goes: ballNum is the count before,
// ballsAfter the count expected, and the last three flags tell which launcher places must be
// filled.
struct LauncherCase {
    const char* name;
    long long code;  // 401 plus two, 501 minus two
    bool threeBall;
    int ballNum;
    int ballsAfter;
    bool ready, waiting1, waiting2;
};

class AddAndMinusBubbles : public BoardRulesTest, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(AddAndMinusBubbles, ChangeTheLauncher) {
    const LauncherCase& l = GetParam();
    startLevel({{l.code, 0, Y}});
    // Writing the count does not touch the bubbles already in the launcher, so the places beyond
    // it are emptied by hand below.
    g.ballNum = l.ballNum;
    // The switch to three balls comes before the trimming, so that the trimming has the last word
    // on which places are filled.
    if (l.threeBall) {
        g.threeBallUsed = true;
        g.changeToThreeBallSwitchMode();
    }
    // The launcher as it stands with that many bubbles left.
    auto trim = [](BubblePtr& b) {
        // The bubble is taken out of the scene before its pointer is dropped; the parent would
        // otherwise keep it alive and on screen. The parameter is a reference, so the reset
        // empties the launcher's own place.
        if (b) b->removeFromParent();
        b.reset();
    };
    // With two balls left only the second waiting place is cleared, with one both waiting places,
    // and with none the ready bubble as well.
    if (l.ballNum < 3) trim(g.shootBubbleList[1]);
    if (l.ballNum < 2) trim(g.shootBubbleList[0]);
    if (l.ballNum < 1) trim(g.readyBubble);
    // Removed directly, not by a shot, so no ball is spent on the way: three balls minus two
    // leaves exactly one.
    g.doRemoveBubble(at({1, 1}), true, false, "test", false);
    EXPECT_EQ(g.ballNum, l.ballsAfter) << l.name;
    EXPECT_EQ(g.readyBubble != nullptr, l.ready) << l.name;
    EXPECT_EQ(g.shootBubbleList[0] != nullptr, l.waiting1) << l.name;
    EXPECT_EQ(g.shootBubbleList[1] != nullptr, l.waiting2) << l.name;
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, AddAndMinusBubbles,
    ::testing::Values(LauncherCase{"minus two of two empties the launcher", 501, false, 2, 0, false, false, false},
                      LauncherCase{"minus two of three keeps the ready bubble", 501, false, 3, 1, true, false, false},
                      LauncherCase{"minus two of four keeps both", 501, false, 4, 2, true, true, false},
                      LauncherCase{"three-ball: minus two of three keeps one", 501, true, 3, 1, true, false, false},
                      LauncherCase{"three-ball: minus two of four keeps two", 501, true, 4, 2, true, true, false},
                      LauncherCase{"plus two on an empty launcher fills it", 401, false, 0, 2, true, true, false},
                      LauncherCase{"plus two on the last bubble adds a waiting one", 401, false, 1, 3, true, true,
                                   false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The labels showing that text on the level layer.
int labelsShowing(const std::shared_ptr<engine::Node>& layer, const std::string& text) {
    // Looks at direct children of the layer only and compares the whole text, so a label reading
    // 250 does not count when 50 is asked for.
    int n = 0;
    for (const auto& child : layer->getChildren())
        if (auto label = std::dynamic_pointer_cast<engine::Label>(child); label && label->getString() == text) ++n;
    return n;
}

TEST_F(BoardRulesTest, ADirectRemovalShows250AndScoresNothing) {
    startLevel({{Y, 0, R}});
    const long long before = g.score;
    g.directRemove(at({1, 1}));
    EXPECT_EQ(at({1, 1}), nullptr);
    // Gives the label 25 frames, about 0.4 s, to appear before it is looked for.
    step(25);
    EXPECT_EQ(g.score, before);
    EXPECT_EQ(labelsShowing(g.layer(), "250"), 1);
    // The phoenix egg's sweep scores without a label.
    g.doRemoveBubble(at({1, 3}), true, false, "dragonEggRemove", false);
    step(25);
    // The red scores its plain 10 here; the reason string passed to the removal is what keeps the
    // label away.
    EXPECT_EQ(g.score, before + 10);
    EXPECT_EQ(labelsShowing(g.layer(), "10"), 0);
}

TEST_F(BoardRulesTest, ACountedRemovalComesDownOnceWhateverItsBubbleBecame) {
    startLevel({{Y, R, 0, 0, 5001}});
    // Refused removals count nothing.
    g.removeBubble(at({1, 5}), 0, false);
    // Iron is refused at the call itself, so nothing is left pending.
    EXPECT_EQ(g.removeCount, 0);
    // A bubble that turns unremovable while its removal waits still
    // brings the count back.
    g.removeBubble(at({1, 2}), 0.2f, false);
    // The removal waits 0.2 s, which is 12 frames at 60 a second. The kind is changed inside that
    // wait, and the 15 frames stepped afterwards carry the test past its end.
    EXPECT_EQ(g.removeCount, 1);
    at({1, 2})->type = BubbleType::IRON_BUBBLE;
    step(15);
    // The count has to fall even though the removal is refused when its time comes; a count that
    // stayed up would look like a removal still pending.
    EXPECT_EQ(g.removeCount, 0);
    EXPECT_NE(at({1, 2}), nullptr);
    EXPECT_TRUE(settle());
}

TEST_F(BoardRulesTest, ARemovedKittenIsRescuedWhenItReachesTheGoal) {
    // The goal of 3 is one more than the two kittens on the board, so it stays unmet throughout.
    startLevel({{101, 101}}, {{"GoalNum", 3}});
    land(R, {1, 3});
    step(20);
    // After 20 frames both kittens have been removed but have not arrived: they count as being
    // collected, and goalNum moves only on arrival.
    EXPECT_EQ(g.collectingCount, 2) << "two kittens on their way";
    EXPECT_EQ(g.goalNum, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(g.goalNum, 2);
}

TEST_F(BoardRulesTest, ABurstBubbleOfRowOneTakesItsStarFromUnderItAndFromItsFace) {
    startLevel({{R, R, 0, Y}}, {{"GameMode", "Star"}});
    auto red = at({1, 1}), yellow = at({1, 4});
    ASSERT_TRUE(red && red->star && red->starBadge && yellow && yellow->starBadge);
    // Copies of the pointers keep the star and its badge alive after the burst, so their parents
    // can still be checked once the bubble has left its cell.
    const auto star = red->star, badge = red->starBadge;
    land(R, {1, 3});
    EXPECT_TRUE(settle());
    EXPECT_EQ(at({1, 1}), nullptr);
    EXPECT_EQ(star->getParent(), nullptr) << "gone from under it";
    EXPECT_EQ(badge->getParent(), nullptr) << "gone from its face, which may still be popping";
    EXPECT_TRUE(yellow->starBadge && yellow->starBadge->getParent() == yellow.get()) << "the others keep theirs";
}

// What a crystal brings by each way it can leave the board or change,
// measured against the same play with an iron (which never goes and scores
// nothing) in the crystal's place.
TEST_F(BoardRulesTest, ACrystalsPointsByEachWayItGoes) {
    constexpr long long IRON = 5001, CRYSTAL = 5002, FIRE = 701;
    // One way for the crystal to go. The name is not only for messages: play picks its scene by
    // finding "egg" or "fire" in it, and anything else becomes a burst. The combo is used by the
    // burst scenes only.
    struct Way {
        const char* name;
        const char* mode;
        int combo;
        int points;
    };
    const Way ways[] = {
        {"swept by the phoenix egg", "Pet", 0, 500},
        {"swept by the egg, carrying a star", "Star", 0, 500},
        {"taken by the fire skill", "Pet", 0, 250},
        {"taken by the fire skill, carrying a star", "Star", 0, 250},
        {"turned beside a burst", "Pet", 0, 30},
        {"turned beside a burst, combo 2", "Pet", 2, 90},
    };
    auto play = [&](const Way& way, long long code) {
        const std::string name = way.name;
        const nlohmann::json changes{{"GameMode", way.mode}};
        if (name.find("egg") != std::string::npos) {
            startLevel({{IRON, code, IRON}}, changes);
            // Set after the level start, which would clear it. The egg lands at (2, 2), touching
            // the cell under test at (1, 2), and its iron neighbours add nothing to the score.
            g.dragonEggUsed = true;
            const long long before = g.score;
            land(IRON, {2, 2});
            EXPECT_TRUE(settle()) << name;
            return g.score - before;
        }
        if (name.find("fire") != std::string::npos) {
            startLevel({{IRON, code, IRON}, {FIRE}}, changes);
            const long long before = g.score;
            // The fire bubble already sits at (2, 1) on the board and is set off directly, so no
            // shot has to land.
            g.processSkillBubble(2, 1);
            EXPECT_TRUE(settle()) << name;
            return g.score - before;
        }
        startLevel({{code, R, R}}, changes);
        g.combo = way.combo;
        const long long before = g.score;
        land(R, {1, 4});
        EXPECT_TRUE(settle()) << name;
        return g.score - before;
    };
    // Everything both plays share cancels out. In the burst with combo 2 the iron play scores 30 +
    // 60 = 90 and the crystal play 180, which leaves 90 for the crystal.
    for (const Way& way : ways) EXPECT_EQ(play(way, CRYSTAL) - play(way, IRON), way.points) << way.name;
}

}  // namespace
}  // namespace boardtest
