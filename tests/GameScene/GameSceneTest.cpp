// The level scene: entering it builds the level in order, a shot fired
// with the mouse flies and snaps into the cell the aim predicted, and a
// level file that cannot be played leads back to the map.
#include "BoardScene.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "GameScene/Bucket.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/QuitLevelDlg.h"
#include "GameScene/PhysicsTag.h"
#include "LogCapture.h"
#include "Lib/UILoader.h"
#include "Widgets/InfoDlg.h"
#include "engine/core/Director.h"
#include "engine/sys/Clock.h"

namespace {

using boardtest::BoardScene;

// Follows one shot from aim to landing: the cell is read in flight, then the board's entry and the
// bubble's own row and column must both agree with it.
TEST_F(BoardScene, AShotSnapsIntoThePredictedCell) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    ASSERT_TRUE(g.readyBubble);
    ASSERT_TRUE(g.shootBubbleList[0]);
    aimAndShoot({200, 900});
    ASSERT_TRUE(g.bubbleShot);
    Cell predicted{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
    auto shot = g.shootingBubble;
    ASSERT_TRUE(waitForLanding());
    // The board must hold the very bubble that was fired, not just one like it.
    EXPECT_EQ(g.getBubble(predicted), shot);
    EXPECT_EQ(shot->row, predicted.row);
    EXPECT_EQ(shot->col, predicted.col);
    EXPECT_EQ(g.ballNum, 29);
}

}  // namespace

namespace {

using boardtest::BoardScene;

// The picture depends on the level's remainder by 45: 1 to 15 give bg2, 16 to 30 bg3, 31 to 44
// bg1, and 0 gives bg2 again. Level 76 leaves 31 and takes bg1; level 615 leaves 30 and takes bg3.
// The cases sit on the edges of these bands.
TEST(GameSceneBackground, ChosenByTheLevelAmongItsFortyFive) {
    const std::pair<int, const char*> cases[] = {{1, "bg2"},  {15, "bg2"}, {45, "bg2"}, {90, "bg2"},
                                                 {16, "bg3"}, {30, "bg3"}, {31, "bg1"}, {44, "bg1"},
                                                 {46, "bg2"}, {76, "bg1"}, {615, "bg3"}};
    for (auto [level, bg] : cases)
        EXPECT_EQ(GameScene::backgroundFor(level), std::string("GameScene/Bg/") + bg + ".png") << level;
}

// Checks the finished scene at one moment, then waits for the hand-over of the physics stepping.
TEST_F(BoardScene, EnteringSetsTheLevelUpInOrderWithItsWorld) {
    enterLevel(testsupport::playableLevel());
    auto layer = levelLayer();
    ASSERT_TRUE(layer && layer->levelLoaded);
    EXPECT_EQ(gGameSceneHandler.lock(), layer);
    EXPECT_EQ(GlobalData["From"].text(), "GameScene");
    auto* world = GameScene::physicsWorld();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->getGravity(), (engine::Vec2{0, -980}));
    EXPECT_EQ(layer->bg->getLocalZOrder(), 0);
    EXPECT_EQ(layer->bg->getPosition(), (engine::Vec2{360, 640}));
    ASSERT_TRUE(g.bucket);
    EXPECT_EQ(g.bucket->getLocalZOrder(), 9);
    EXPECT_EQ(g.bucket->getPosition(), (engine::Vec2{360, 130}));
    EXPECT_EQ(g.bubbleNode->getParent(), layer.get());
    EXPECT_EQ(g.readyBubble->getParent(), layer.get()) << "launcher bubbles stay put when the board scrolls";
    // Row -1 marks a bubble that is not in the grid.
    EXPECT_EQ(g.readyBubble->row, -1);
    ASSERT_TRUE(layer->wallNode);
    // This tag is what the contact rules recognise the wall by; see the contact test further down.
    EXPECT_EQ(layer->wallNode->tag, 3);
    // The entry is optional, so it has to be present before the next line dereferences it.
    ASSERT_TRUE(layer->updateTimingFunctionsSchedulerEntry);
    EXPECT_TRUE(engine::Director::instance().getScheduler().isScheduled(*layer->updateTimingFunctionsSchedulerEntry));
    // The world steps itself for 3 s, then the game steps it.
    EXPECT_FALSE(layer->updatePhysics);
    EXPECT_TRUE(world->isAutoStep());
    // Just past the 3 seconds, so the hand-over has happened. Both flags must change together, or
    // the world would be stepped twice a frame or not at all.
    wait(3.1);
    EXPECT_TRUE(layer->updatePhysics);
    EXPECT_FALSE(world->isAutoStep());
}

// Leaves the level with three timers running: its own one-second timer and two planted here. After
// the switch none may still be scheduled.
TEST_F(BoardScene, LeavingEndsEveryTimerOfTheLevel) {
    enterLevel(testsupport::playableLevel());
    auto layer = levelLayer();
    auto& scheduler = engine::Director::instance().getScheduler();
    // Copied before leaving, so the scheduler can be asked about this entry even if the layer
    // clears its own.
    auto second = *layer->updateTimingFunctionsSchedulerEntry;
    // Timers of the win's bonus shots and of the start boosters, as those
    // rules leave them running.
    g.shootRestBubblesScheduler = scheduler.schedule([](float) { ADD_FAILURE() << "a bonus shot after the level"; }, 0.02f);
    g.startBoosterScheduler = scheduler.schedule([](float) { ADD_FAILURE() << "a start booster after the level"; }, 0.6f);
    SwitchScene("WorldScene");
    ASSERT_TRUE(stepUntilScene("WorldScene"));
    EXPECT_FALSE(scheduler.isScheduled(second));
    EXPECT_FALSE(g.shootRestBubblesScheduler);
    EXPECT_FALSE(g.startBoosterScheduler);
    // The local pointer above still keeps the layer alive, so an empty handler means it was
    // cleared on leaving and did not merely expire.
    EXPECT_FALSE(gGameSceneHandler.lock());
    // Longer than the interval of each of the three timers, so a survivor would have fired by now.
    wait(1.5);
}

// Sets the streak's start so that its 172800 seconds run out two seconds from the set clock. It
// must still be there after entering and be ended by the level's timer, which writes -1.
TEST_F(BoardScene, TheOneSecondTimerEndsAWinStreakWhoseTimeIsUp) {
    engine::clock::set(1773144000);
    UserData.saveInt("SuperStreakStartTM", "SuperStreakStartTM", 1773144000 - 172800 + 2);
    enterLevel(testsupport::playableLevel());
    EXPECT_GT(UserData.integer("SuperStreakStartTM"), 0) << "two seconds are left";
    // Leaves room for three ticks of a one-second timer, so at least one falls after the deadline.
    wait(3.5);
    EXPECT_EQ(UserData.integer("SuperStreakStartTM"), -1);
}

// Tries the key in three situations: in flight, idle, and idle with the keyboard switched off. The
// question may open in the second alone.
TEST_F(BoardScene, TheBackKeyAsksToLeaveOnlyWhileTheBoardIsIdle) {
    enterLevel(testsupport::playableLevel());
    auto hud = levelLayer()->gameUI();
    // The dialog may not exist before it is first asked for, so the pointer is tested before its
    // state.
    auto asked = [&] { return hud->quitLevelDlg && hud->quitLevelDlg->isOpen(); };
    waitUntilAimable();
    aimAndShoot(g.readyBubblePos + engine::Vec2{0, 300});
    ASSERT_TRUE(g.bubbleShot);
    backKey();
    EXPECT_FALSE(asked()) << "a shot is flying";
    ASSERT_TRUE(waitForLanding());
    waitUntilAimable();
    backKey();
    EXPECT_TRUE(asked());
    hud->quitLevelDlg->resumeLevel();
    wait(0.5);
    // The dialog must be gone before the last try, or a leftover one would look like a new
    // question.
    ASSERT_FALSE(asked());
    levelLayer()->disableKeyboard();
    backKey();
    EXPECT_FALSE(asked()) << "the back key's switch is off";
}

// Calls the contact rule directly with bare tagged nodes, so the tags alone decide. The expected
// value tells whether two bodies affect each other: two with tag 6 pass through one another, while
// 6 meets 3, 50, 101 and 103.
TEST_F(BoardScene, TheContactRulesLetFallingBubblesPassAndReachTheSlots) {
    enterLevel(testsupport::playableLevel());
    auto layer = levelLayer();
    // The smallest node that carries a tag; no bubble or body is needed.
    struct Tagged : engine::Node, PhysicsTagged {};
    auto tagged = [](std::optional<int> t) {
        auto n = std::make_shared<Tagged>();
        n->tag = t;
        return n;
    };
    struct Case {
        std::optional<int> a, b;
        bool interacts;
    };
    // The pairs 6 with 103 and 101 with 6 put the 6 on either side, as the order within a contact
    // must not matter.
    const Case cases[] = {
        {3, std::nullopt, true},  // the wall meets everything
        {std::nullopt, 6, false}, {6, 6, false}, {6, 103, true}, {101, 6, true}, {6, 3, true}, {6, 50, true},
    };
    for (const auto& c : cases) {
        auto a = tagged(c.a), b = tagged(c.b);
        // The contact holds plain pointers, so the shared pointers above must live until the call
        // returns.
        engine::PhysicsContact contact;
        contact.nodeA = a.get();
        contact.nodeB = b.get();
        EXPECT_EQ(layer->onContactBegin(contact), c.interacts)
            << (c.a ? *c.a : -1) << " with " << (c.b ? *c.b : -1);
    }
    engine::PhysicsContact lost;
    auto a = tagged(6);
    // The second node is left unset, and the rule must answer false without reading a tag from it.
    lost.nodeA = a.get();
    EXPECT_FALSE(layer->onContactBegin(lost)) << "a body without its node";
}

// Plays the whole way out of a broken level: log entry, message, ignored input, OK button, map.
TEST_F(BoardScene, ALevelFileThatCannotBePlayedLeadsBackToTheMap) {
    // Three kinds of damage: text that breaks off, valid JSON that is not an object, and an object
    // with none of the level's fields.
    const std::string damaged[] = {"{\"BallNum\": 30, \"ColorNum\": 3", "[1, 2, 3]", "{}"};
    int n = 9050;
    for (const auto& text : damaged) {
        // Set again on each pass, so a life lost on one file cannot hide behind the next.
        UserData.saveInt("Life", "Life", 5);
        testsupport::writeLevel(n, text);
        gCurrentLevel = n++;
        // Must exist before the scene runs, since the line it looks for is written on entering.
        testsupport::LogCapture log;
        run(GameScene::createScene());
        auto layer = levelLayer();
        ASSERT_TRUE(layer) << text;
        EXPECT_FALSE(layer->levelLoaded);
        EXPECT_EQ(log.count("Level " + std::to_string(gCurrentLevel)), 1u) << "the log names the level";
        EXPECT_EQ(UserData.integer("Life"), 5) << "no life is taken for a level that cannot start";
        auto ui = layer->gameUI();
        ASSERT_TRUE(ui->infoDlg);
        // Exactly one dialog is counted as open.
        EXPECT_EQ(ui->dlgNest, 1);
        // Frames and touches on the broken level do nothing.
        touch(Phase::Began, {360, 700});
        touch(Phase::Ended, {360, 700});
        wait(0.5);
        tap(UILoader::seekNodeByName(ui->infoDlg->layout(), "InfoDlgOkBtn"));
        ASSERT_TRUE(stepUntilScene("WorldScene")) << text;
    }
}

// Played unseen (the level bot), the level has no HUD: the rules alone
// start it, keep the star marks and the skill bottles, and a tall board's
// intro scroll still hands over to play.
TEST_F(BoardScene, AnUnseenLevelPlaysWithoutAHudAndKeepsItsBottles) {
    // Sixteen rows are too many to show at once, which is what makes the board scroll in.
    auto level = boardtest::levelWithMap(boardtest::mapOf(16, [](int r, int c) { return 1 + (r + c) % 3; }));
    testsupport::writeLevel(9001, level);
    gCurrentLevel = 9001;
    // Builds the scene itself because it needs the Unseen choice, with the level file and number
    // set by hand just before.
    run(GameScene::createScene(GameScene::Seen::Unseen));
    ASSERT_TRUE(levelLayer() && levelLayer()->levelLoaded);
    EXPECT_FALSE(levelLayer()->gameUI());
    EXPECT_GT(g.moveRow, 0) << "the board scrolls in";
    // Allows up to 1800 frames, as the scroll has to finish before an aim is possible.
    waitUntilAimable(60 * 30);
    EXPECT_DOUBLE_EQ(g.p1, 1000.0 / 3000);
    EXPECT_DOUBLE_EQ(g.p2, 2000.0 / 3000);

    ASSERT_TRUE(g.skillBottles[0].active && !g.skillBottles[1].active);
    for (int i = 0; i < 10; ++i) g.chargeSkill(1);
    EXPECT_TRUE(g.skillBottles[0].charged);
    // Bottles are named from 1 here but stored from 0, so this taps skillBottles[0]. False means
    // the tap used the charge; the lines below see it emptied and the ready bubble turned into a
    // fire skill.
    EXPECT_FALSE(g.tapSkillBottle(1)) << "a full bottle offers nothing";
    EXPECT_FALSE(g.skillBottles[0].charged);
    // The bubble does not change at once, so some frames pass before its type is read.
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(g.readyBubble->type, BubbleType::SKILL_BUBBLE);
    EXPECT_EQ(g.readyBubble->skill, "fire");
    EXPECT_TRUE(g.tapSkillBottle(3)) << "an ice bottle not full offers its charge";
}

}  // namespace
