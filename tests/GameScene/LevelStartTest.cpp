// A level start: the whole level state is reset, lives are taken by the
// rules, and a board taller than the screen scrolls into view, faster for
// each tap.
#include <sstream>

#include "BoardScene.h"
#include "Common/GlobalData.h"
#include "Common/UserData.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;

// The level state in one text: two starts of the same level from the same
// seed give the same text, whatever ran before.
std::string fingerprint(const GameLogicObject& g) {
    // Flags are streamed next to each other without separators, which is enough because the text
    // is only compared for equality and never parsed. A level field that is not streamed here can
    // leak from one level into the next without this test noticing, so new level state belongs in
    // this list.
    std::ostringstream o;
    o << g.level << " " << g.ballNum << " " << g.shootCount << " " << g.score << " " << g.showScore << " "
      << g.percent << " " << g.lvStarNum << " " << g.goalNum << " " << g.combo << " " << g.removeCount << " "
      << g.droppingBubbleCount << " " << g.collectingCount << " " << g.bubbleHitMoveCount << " " << g.canShootBubble
      << g.bubbleShot << g.bubbleMatched << g.changingBubble << g.changingColor << g.changingSkillBubble
      << g.bubblesMoving << g.bubblesMovingUp << g.initMoving << g.hitDeathBubble << g.hitEmptySkillBubble
      << g.levelComplete << g.gameWin << g.gameFail << g.winDropBubblesDone << g.skillUsed << g.btnSkillUsed
      << g.colorBallUsed << g.dragonEggUsed << g.guideLineUsed << g.guideLineOk << g.showGuideLine
      << g.threeBallUsed << g.crystalEffectPlayed << g.iceBreakEffectPlayed << g.moveLeft10Displayed
      << g.moveLeft5Displayed << g.purchaseTimeout << g.statusShowGameGoal << g.teaching << g.teachText
      << g.toucheEnabled << g.star1Set << g.star2Set << g.star3Set << " " << g.useSkillNum << " " << g.simCount
      << " " << g.moveRow << " " << g.lvTotalRowNum << " " << g.currentRowTotal << " " << g.collectableBubbleNum
      << " " << g.bubbleMoveSpeedFactor << " " << g.processingStartBoosterCount << " "
      << g.startBoosterRandomSkillColor << g.streakRandomSkillColor << " " << g.shootBubbleBrokenCount << " "
      << g.readyBubblePos.x << "," << g.readyBubblePos.y << " colours";
    for (int c : g.bubbleColorSet) o << c;
    o << " bag";
    for (int c : g.countColorSet) o << c;
    o << " groups";
    for (auto [k, v] : g.groupColorTable) o << k << ":" << v << ",";
    o << " clouds" << g.cloudBubbleList.size() << " skills";
    for (int s : g.skillList) o << s;
    // Slots 1 to 12 of both booster arrays are read, so the index is used as it stands, without
    // subtracting one.
    for (int i = 1; i <= 12; ++i) o << g.booster_usage[static_cast<size_t>(i)] << g.booster_purchase[static_cast<size_t>(i)];
    o << " rows" << g.rowTableCount() << " pools" << g.pointQueueTable.size() << g.superPointQueue.size();
    // Rows and columns count from 1 and the row's width comes from getColNum. Empty cells write
    // nothing, so each bubble carries its own row and column; otherwise a bubble that moved one
    // cell over an empty one could give the same text.
    for (int r = 1; r <= g.rowTableCount(); ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c)
            if (auto b = g.getBubble(r, c)) o << " " << r << "," << c << ":" << typeName(b->type) << b->color;
    // A colour of 0 stands for an empty slot. For the second waiting bubble and the bubble in
    // flight only their presence is recorded.
    o << " ready" << (g.readyBubble ? g.readyBubble->color : 0) << " waiting"
      << (g.shootBubbleList[0] ? g.shootBubbleList[0]->color : 0) << (g.shootBubbleList[1] ? 1 : 0)
      << " shot" << (g.shootingBubble ? 1 : 0);
    return o.str();
}

TEST_F(BoardScene, ASecondLevelStartsWithNothingLeftFromTheFirst) {
    // Row 2 is filled with code 12; the other four rows cycle through 2, 3, 1 from column 1 on,
    // since 1 + 1 % 3 is 2.
    auto second = boardtest::levelWithMap(boardtest::mapOf(5, [](int r, int c) { return r == 2 ? 12 : 1 + (c % 3); }));
    second["BallNum"] = 17;
    // The clock must be set before the level is entered, because the start seeds the random
    // generator from it. The same value is set again before the second start below; with another
    // seed the two texts could differ without any leftover state.
    engine::clock::set(1773144000);
    enterLevel(second, 9041);
    waitUntilAimable();
    const std::string fresh = fingerprint(g);

    // A first level played a little, with boosters, specials and a score.
    auto first = boardtest::levelWithMap(boardtest::mapOf(14, [](int r, int c) { return r % 4 == 0 ? 1205 : 110 + c % 2; }));
    first["GameMode"] = "Star";
    first["ColorNum"] = 5;
    first["Skill"] = {1, 1, 1, 1};
    first["SkillChargeNum"] = {5, 5, 5, 5};
    first["BubbleOrder"] = {4, 4, 4, 0};
    enterLevel(first, 9040);
    waitUntilAimable();
    // From here on fields are written directly, to leave as many of them as possible away from
    // their start values without playing a long game.
    g.threeBallUsed = true;
    g.changeToThreeBallSwitchMode();
    g.guideLineUsed = true;
    g.addScore(1234);
    g.addBooster_usage(3);
    g.combo = 4;
    g.goalNum = 2;
    waitUntilAimable();
    aimAndShoot(g.readyBubblePos + engine::Vec2{-100, 300});
    // An assertion rather than an expectation: if the shot never landed, the first level would not
    // have been played and the comparison below would prove less than it claims.
    ASSERT_TRUE(waitForLanding());

    engine::clock::set(1773144000);
    enterLevel(second, 9041);
    waitUntilAimable();
    EXPECT_EQ(fingerprint(g), fresh);
}

TEST_F(BoardScene, ALevelStartTakesALifeUnlessLivesAreUnlimited) {
    engine::clock::set(1773144000);
    // Five is the full count here, so taking one life also has to write the clock's 1773144000 as
    // the time regeneration began.
    UserData.saveInt("Life", "Life", 5);
    enterLevel(testsupport::playableLevel());
    EXPECT_EQ(UserData.integer("Life"), 4);
    EXPECT_EQ(UserData.integer("LifeConsumeTime"), 1773144000) << "full lives start the regeneration clock";
    EXPECT_TRUE(GlobalData["LevelFirstPass"].isFalse());
    UserData.saveBool("UnlimitedLife", "UnlimitedLife", true);
    // The -1 is a marker: a start that wrote the time again would replace it with the clock's
    // value. Life stands at 4 from the first start, so the second one must change neither number.
    UserData.saveInt("LifeConsumeTime", "LifeConsumeTime", -1);
    enterLevel(testsupport::playableLevel());
    EXPECT_EQ(UserData.integer("Life"), 4);
    EXPECT_EQ(UserData.integer("LifeConsumeTime"), -1) << "lives below the total keep their clock";
}

TEST_F(BoardScene, ATallBoardScrollsUpUntilItsLowestRowShows) {
    // Lowest occupied row 15: four rows of scroll, 216 units at 360 a second.
    enterLevel(boardtest::levelWithMap(boardtest::mapOf(15, [](int, int c) { return 1 + c % 3; })));
    EXPECT_TRUE(g.initMoving);
    // Eleven rows fit without scrolling, so row 15 needs 15 - 11 = 4 rows, and at 54 units a row
    // that is 216.
    EXPECT_EQ(g.moveRow, 4);
    EXPECT_FALSE(g.isTouchEnabled() && !g.teaching) << "no aim during the scroll";
    touch(Phase::Began, onScreen({360, 800}));
    // The speed factor goes up when the touch begins: it is already 2 here, before the finger is
    // lifted. The second full tap brings it to 3.
    EXPECT_EQ(g.bubbleMoveSpeedFactor, 2);
    EXPECT_FALSE(g.showGuideLine) << "the board moves: no aim";
    touch(Phase::Ended, onScreen({360, 800}));
    touch(Phase::Began, onScreen({360, 800}));
    touch(Phase::Ended, onScreen({360, 800}));
    EXPECT_EQ(g.bubbleMoveSpeedFactor, 3);
    // At factor 3 the board covers 1080 units a second, so 216 units take 0.2 s. At factor 1 they
    // would take 0.6 s, so a scroll that ignored the taps would still be running after 0.3 s.
    wait(0.3);
    EXPECT_FALSE(g.initMoving) << "216 units at three times 360 a second";
    EXPECT_FLOAT_EQ(g.bubbleNode->getPositionY(), 4 * 54);
    EXPECT_FLOAT_EQ(Board::cellCentre({15, 1}).y + g.bubbleNode->getPositionY(), 634) << "the lowest row at 634";
    EXPECT_EQ(g.lvTotalRowNum, 15);
    // getBubblePos includes the scroll of bubbleNode, while cellCentre above does not and needs
    // the node's y added.
    EXPECT_EQ(g.getBubblePos(15, 1), (engine::Vec2{30, 634}));
    waitUntilAimable();
}

TEST_F(BoardScene, BoardsThatFitTheScreenAndEmptyBoardsDoNotScroll) {
    // Eleven rows is the tallest board that stays put, the boundary next to the scrolling case
    // above.
    enterLevel(boardtest::levelWithMap(boardtest::mapOf(11, [](int, int) { return 2; })));
    EXPECT_FALSE(g.initMoving);
    EXPECT_EQ(g.moveRow, 0);
    EXPECT_FLOAT_EQ(g.bubbleNode->getPositionY(), 0);
    // With no occupied row there is no lowest row to bring into view; moveRow must still come out
    // as 0 and the launcher must still become ready to aim.
    enterLevel(boardtest::levelWithMap({}), 9042);
    EXPECT_FALSE(g.initMoving);
    EXPECT_EQ(g.moveRow, 0);
    waitUntilAimable();
}

}  // namespace

namespace {

TEST(LevelStart, TheRandomGeneratorIsSeededFromTheClocksLastSixDigitsBackwards) {
    engine::clock::set(1700001234);
    auto layer = engine::Layer::create();
    GameLogic.create(layer);
    // The last six digits of 1700001234 are 001234, which read backwards give 432100; the leading
    // zeros count and become trailing ones. The draw is taken right after create, so the test also
    // requires that create itself draws nothing after seeding.
    std::uint64_t first = engine::Random::next();
    engine::Random::seed(432100);
    EXPECT_EQ(first, engine::Random::next());
    // The clock and GameLogic are shared by the whole test program, so both are put back for
    // whichever test runs next.
    engine::clock::useRealTime();
    GameLogic = GameLogicObject();
}

}  // namespace
