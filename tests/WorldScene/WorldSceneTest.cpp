// The map scene: what arriving shows, the flag's walk, the queue and the
// count over nested dialogs, the tap rule, the fling and the countdowns.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Widgets/BuyMultiBoosterDlg.h"
#include "Common/Action.h"
#include "Common/LifeManager.h"
#include "Common/TimeManager.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "MaskLayer.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/MapDialogs.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/SuperSaleDlg.h"
#include "WorldScene/SuperStreakStartDlg.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/ui/Text.h"

namespace {

using testsupport::MapTest;

// Plays the map scene frame by frame and checks what a player would meet on arriving, touching and
// closing dialogs. A test first writes the saved state, the global flags and the platform, then
// calls enterMap with the scene it comes from, because arriving is what reads them; then it waits
// and looks at the host, the map and the scene. Much of it turns on shared bookkeeping: dlgNest
// counts the open dialogs, the masks and keyboard_enabled follow it, and MoveForward holds a walk
// still owed. The last tests measure pixels of screenshots.
class WorldSceneTest : public MapTest {
protected:
    // A first win of level `won` (Level is then the next one, still locked
    // in the list, as the level rules leave it).
    void winFirstPass(int won) {
        passLevels(won);
        // The check comes first because there may be no entry after the level won, and then there
        // is nothing to lock.
        if (gLevelList.has(won + 1)) gLevelList[won + 1].locked = true;
        UserData["FirstEnter"] = false;
        // Both flags are set for a walk: the replay case below clears this one alone, and the flag
        // stays where it is.
        GlobalData["LevelFirstPass"] = true;
        GlobalData["MoveForward"] = true;
    }
    // The timed sale in the pause after an offer: no sale dialog takes the
    // walk's place.
    static void saleInItsPause() {
        UserData["OnSaleType"] = 1002;
        // -1 marks the time that is not running. Here the sale's start is off and the wait's is
        // set; the countdown test of the HUD sets them the other way round.
        UserData["OnSaleStartTM"] = -1;
        UserData["OnSaleWaitStartTM"] = static_cast<double>(TimeManager::now());
        UserData["OnSaleWaitTM"] = 120;
    }
public:
    bool entryOpen() const { return host()->enterDlg && host()->enterDlg->isOpen(); }
    engine::Vec2 flagPos() const { return GlobalData.UserFlag->getPosition(); }
    // The flag stands at p, give or take its bobbing.
    void expectFlagAt(engine::Vec2 p) const {
        // Only y gets slack, as the bobbing is up and down; x has to match.
        EXPECT_FLOAT_EQ(flagPos().x, p.x);
        EXPECT_NEAR(flagPos().y, p.y, 12.5);
    }
};

// --- arriving after a win --------------------------------------------------------------

TEST_F(WorldSceneTest, APlainFirstPassWalksTheFlagToTheNextLevelAndOpensItsEntry) {
    winFirstPass(7);
    saleInItsPause();
    enterMap("GameScene", "GameWin");
    EXPECT_TRUE(host()->forwardMaskLayer) << "touches wait for the walk";
    // The walk starts from the level just won, although Level already says 8.
    EXPECT_EQ(flagPos(), map()->flagPosForLevel(7));
    EXPECT_FALSE(map()->lvBtnList[8]->isBright()) << "the level opens when the flag gets there";
    wait(0.9);
    EXPECT_EQ(flagPos(), map()->flagPosForLevel(8));
    EXPECT_TRUE(map()->lvBtnList[8]->labelAdded) << "its number comes with the opening sparkle";
    EXPECT_TRUE(GlobalData["MoveForward"].isFalse());
    EXPECT_EQ(UserData.integer("LastLevel"), 8);
    EXPECT_FALSE(entryOpen()) << "the entry comes 1.2 s after arrival";
    wait(0.8);
    EXPECT_TRUE(map()->lvBtnList[8]->isBright());
    ASSERT_TRUE(map()->currentLevelEmitter);
    EXPECT_EQ(map()->currentLevelEmitter->getPosition(), map()->lvBtnList[8]->getPosition());
    // The waits add up to 2.3 s. The flag had arrived by 0.9 s, so the entry is due by 0.9 + 1.2 =
    // 2.1 s at the latest.
    wait(0.6);
    ASSERT_TRUE(entryOpen());
    EXPECT_EQ(host()->enterDlg->lvToEnter, 8);
    EXPECT_FALSE(host()->forwardMaskLayer) << "the entry dialog takes the walk's mask away";
    EXPECT_EQ(host()->dlgNest, 1);
}

TEST_F(WorldSceneTest, TheRoutingAfterAWinTakesTheFirstCaseThatHolds) {
    // One row of the routing table: the level won, the platform, changes made on top of a plain
    // win, and what must have happened one second after arriving.
    struct Case {
        const char* name;
        int won;
        engine::Platform platform;
        std::function<void()> arrange;
        // The checks get the fixture as a WorldSceneTest&. A test class derived from it cannot
        // reach protected members through such a reference, which is why the helpers they use are
        // public.
        std::function<void(WorldSceneTest&)> check;
    };
    const Case cases[] = {
        {"all levels passed", 615, engine::Platform::Android,
         [] {
             // A win leaves Level at the next number; after the last level there is none, so it is
             // put back to 615.
             UserData["Level"] = 615;
             GlobalData["ShowEpisodeLockDlg"] = true;
         },
         [](WorldSceneTest& t) {
             EXPECT_TRUE(t.host()->noMoreLevelDlg && t.host()->noMoreLevelDlg->isOpen());
             EXPECT_TRUE(GlobalData["ShowEpisodeLockDlg"].isFalse());
             EXPECT_FALSE(t.host()->forwardMaskLayer) << "no walk";
         }},
        {"episode gate", 60, engine::Platform::Android,
         [] {
             // A gate holds the player at 60: Level does not move on and 61 stays locked until the
             // new-episode dialog is answered.
             UserData["Level"] = 60;
             gLevelList[61].locked = true;
             GlobalData["ShowEpisodeLockDlg"] = true;
         },
         [](WorldSceneTest& t) {
             EXPECT_EQ(t.flagPos(), t.map()->flagPosForLock(2)) << "the flag stands at lock 2";
             EXPECT_TRUE(t.host()->newEpisodeStartDlg && t.host()->newEpisodeStartDlg->isOpen());
         }},
        {"rating level on Android", 11, engine::Platform::Android, [] {},
         [](WorldSceneTest& t) {
             EXPECT_TRUE(t.host()->havingFunDlg && t.host()->havingFunDlg->isOpen());
             t.expectFlagAt(t.map()->flagPosForLevel(12));  // the flag already stands at 12
             EXPECT_TRUE(GlobalData["MoveForward"].isTrue()) << "the walk waits for the flow";
         }},
        {"rating level on the desktop", 26, engine::Platform::Windows, [] {},
         [](WorldSceneTest& t) { EXPECT_TRUE(t.host()->havingFunDlg && t.host()->havingFunDlg->isOpen()); }},
        {"streak starting at 31", 30, engine::Platform::Android,
         [] { SuperStreakManager::status = "StartSuperStreak"; },
         [](WorldSceneTest& t) {
             EXPECT_EQ(SuperStreakManager::status, "InSuperStreak");
             EXPECT_TRUE(t.host()->superStreakStartDlg && t.host()->superStreakStartDlg->isOpen());
             EXPECT_TRUE(GlobalData["MoveForward"].isTrue()) << "the walk waits for the announcement";
         }},
        {"sale not yet shown", 33, engine::Platform::Android,
         [] { SuperSaleManager::status = "InSuperSale"; },
         [](WorldSceneTest& t) { EXPECT_TRUE(SuperSaleManager::displayed); }},
        {"a replay", 7, engine::Platform::Android, [] { GlobalData["LevelFirstPass"] = false; },
         [](WorldSceneTest& t) {
             EXPECT_FALSE(t.host()->forwardMaskLayer);
             EXPECT_EQ(t.flagPos().x, t.map()->flagPosForLevel(8).x) << "the flag shows at the current level";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This must come first in each round: the platform, the win and the case's own changes are
        // all written on top of the fresh state.
        startAfresh();
        asPlatform(c.platform);
        winFirstPass(c.won);
        // Runs after winFirstPass because several cases overwrite what it set, such as Level or
        // LevelFirstPass.
        c.arrange();
        enterMap("GameScene", "GameWin");
        wait(1.0);
        c.check(*this);
    }
}

TEST_F(WorldSceneTest, ClosingTheNewEpisodeDialogOpensTheNextLevelAndWalksOnToIt) {
    winFirstPass(60);
    UserData["Level"] = 60;
    gLevelList[61].locked = true;
    GlobalData["ShowEpisodeLockDlg"] = true;
    enterMap("GameScene", "GameWin");
    wait(1.5);
    ASSERT_TRUE(host()->newEpisodeStartDlg->isOpen());
    EXPECT_FALSE(host()->forwardMaskLayer) << "the dialog took the walk's mask";
    tap(UILoader::seekNodeByName(host()->newEpisodeStartDlg, "BtnStart"));
    wait(1.0);
    // Level moves from 60 to 61 through the button, not through the win; the walk to 61 follows.
    EXPECT_EQ(UserData.integer("Level"), 61);
    wait(2.5);
    expectFlagAt(map()->flagPosForLevel(61));
    ASSERT_TRUE(entryOpen());
    // The episode dialog has given its count back, so the one left belongs to the entry.
    EXPECT_EQ(host()->dlgNest, 1);
}

TEST_F(WorldSceneTest, BothRatingAnswersWalkTheFlagOnAndLeaveNoCountBehind) {
    // "No" goes straight on to the walk, "Yes" passes through a second dialog first; both must end
    // in the same state.
    for (const char* answer : {"BtnNo", "BtnYes"}) {
        SCOPED_TRACE(answer);
        startAfresh();
        asPlatform(engine::Platform::Android);
        winFirstPass(11);
        enterMap("GameScene", "GameWin");
        wait(0.5);
        tap(UILoader::seekNodeByName(host()->havingFunDlg, answer));
        wait(0.5);
        if (std::string(answer) == "BtnYes") {
            ASSERT_TRUE(host()->rateDlg && host()->rateDlg->isOpen());
            EXPECT_EQ(host()->dlgNest, 1) << "the rating dialog holds the question's count";
            tap(UILoader::seekNodeByName(host()->rateDlg, "BtnYes"));
            EXPECT_TRUE(UserData.on("Rated"));
        }
        // Long enough for the closing motion, the walk and the pause before the entry, one after
        // the other.
        wait(3.0);
        EXPECT_TRUE(entryOpen()) << "the walk ended in level 12's entry";
        EXPECT_EQ(host()->dlgNest, 1);
    }
}

// --- arriving after a loss and from the title ----------------------------------------------

TEST_F(WorldSceneTest, ALossWithNoLivesAsksForLivesAndRecordsItOnce) {
    passLevels(4);
    UserData["FirstEnter"] = false;
    // Starts out false, so the value read after arriving shows that this visit recorded it.
    UserData["RecNoLife"] = false;
    // The dialog is asked for by name before the scene changes. Arriving uses the name up, so that
    // a later visit does not ask again.
    gOpenDlg = "BuyLifeDlg";
    enterMap("GameScene", "GameFail");
    EXPECT_TRUE(UserData.on("RecNoLife"));
    EXPECT_TRUE(gOpenDlg.empty());
    EXPECT_EQ(flagPos().x, map()->flagPosForLevel(5).x);
}

TEST_F(WorldSceneTest, FromTheTitleTheQueuedDialogOpensOverTheEntryAndTheCountStaysRightAfterTheWalk) {
    // A gate passed in an earlier run: the new-episode dialog from the queue
    // and the current level's entry open together.
    passLevels(60);
    UserData["Level"] = 60;
    UserData["FirstEnter"] = false;
    gLevelList[61].locked = true;
    GlobalData["ShowEpisodeLockDlg"] = true;
    enterMap("MainScene");
    wait(0.6);
    ASSERT_TRUE(host()->newEpisodeStartDlg->isOpen());
    ASSERT_TRUE(entryOpen());
    // Two dialogs are up at once, and each holds one count.
    EXPECT_EQ(host()->dlgNest, 2);
    // A booster chosen for level 60 meanwhile.
    UserData["Add5BallUnlocked"] = true;
    // Choosing the booster takes one from the stock, 2 to 1. When the entry changes from level 60
    // to 61 the choice is undone and the stock is back at 2.
    UserData["Add5Ball"] = 2;
    host()->enterDlg->startBoosterBtnClicked(1);
    ASSERT_EQ(UserData.integer("Add5Ball"), 1);
    tap(UILoader::seekNodeByName(host()->newEpisodeStartDlg, "BtnStart"));
    wait(3.5);
    // The walk ends in the entry that is still up: it is not counted again,
    // and it shows the level reached, the booster back in the stock.
    EXPECT_EQ(host()->dlgNest, 1);
    EXPECT_FALSE(host()->forwardMaskLayer);
    EXPECT_EQ(host()->enterDlg->lvToEnter, 61);
    EXPECT_EQ(UserData.integer("Add5Ball"), 2);
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    // The last count goes with this dialog; only at 0 do the mask leave and the keyboard come
    // back.
    host()->enterDlg->hide();
    wait(0.5);
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
    EXPECT_TRUE(mapScene()->keyboard_enabled) << "the map is free again";
}

TEST_F(WorldSceneTest, AWalkThatEndsWhileTheEntryLeavesForTheBoosterShopLeavesNoCountOrRestoreBehind) {
    passLevels(29);
    UserData["FirstEnter"] = false;
    UserData["Add5BallUnlocked"] = true;
    // With none in stock, choosing the booster leads to the shop instead of selecting it.
    UserData["Add5Ball"] = 0;
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    host()->doLvEnter(30);
    wait(0.6);
    auto dlg = host()->enterDlg;
    dlg->startBoosterBtnClicked(1);  // no stock: off to the booster packs
    ASSERT_TRUE(dlg->handingOver());
    // No frame may pass between the click and this call: the point is a request that arrives while
    // the entry is still on its way out.
    host()->showEnterDlg(30);        // a walk's end during the exit motion
    wait(1.0);
    // The packs open once; closing them brings the entry dialog back.
    ASSERT_TRUE(host()->buyMultiBoosterDlg && host()->buyMultiBoosterDlg->isOpen());
    host()->buyMultiBoosterDlg->btnCloseClicked();
    wait(0.6);
    // Nothing may be left to restore once the entry is back; a leftover would bring it up again
    // after a later dialog.
    EXPECT_EQ(host()->restoreCount, 0);
    ASSERT_TRUE(dlg->isOpen()) << "back from the shop";
    EXPECT_EQ(host()->dlgNest, 1);
    dlg->cancelEnterBtnClicked();
    wait(0.5);
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
    EXPECT_TRUE(mapScene()->keyboard_enabled);
}

TEST_F(WorldSceneTest, TheWalkEndsInTheEntryWhateverTouchCameBeforeAndTheBackKeyWaitsForIt) {
    winFirstPass(7);
    saleInItsPause();
    enterMap("GameScene", "GameWin");
    // A tap on a level is refused after a drag; the end of a walk is no tap, so this flag must not
    // keep the entry from opening.
    mapScene()->touchMoved = true;  // a drag's leftover
    backKey();
    wait(0.2);
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getName(), "WorldScene") << "not while the flag walks";
    wait(2.5);
    ASSERT_TRUE(entryOpen());
    EXPECT_FALSE(host()->forwardMaskLayer);
    EXPECT_TRUE(GlobalData["MoveForward"].isFalse());
}

TEST_F(WorldSceneTest, ANameNoDialogAnswersToIsPassedOverAndThePendingWalkStillComes) {
    passLevels(7);
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    // An open dialog is needed because its closing is what takes the next name from the queue and,
    // with the queue empty, starts the pending walk.
    host()->showNoMoreLevelDlgDlg();
    wait(0.6);
    // Queued while the dialog is up, so that its closing finds both the unknown name and the walk.
    // Stopping at the unknown name would leave the walk pending for good.
    GlobalData.OpenDlgList.enQueue("NoSuchDlg");
    GlobalData["MoveForward"] = true;
    host()->noMoreLevelDlg->closeDialogCallback();
    wait(0.5);
    EXPECT_TRUE(GlobalData.OpenDlgList.isEmpty());
    EXPECT_TRUE(GlobalData["MoveForward"].isFalse()) << "the walk started";
    wait(2.5);
    EXPECT_TRUE(entryOpen());
}

TEST_F(WorldSceneTest, TipsAndTheLessonsMaskOfTheMap) {
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    host()->showTip("Unlock at level 20");
    std::shared_ptr<engine::Node> tip;
    // Tips are plain children of the host and are found by name; the pointer kept here also lets
    // the test ask for the parent after the tip is removed.
    for (auto& c : host()->getChildren())
        if (c->getName() == "Tip") tip = c;
    ASSERT_TRUE(tip);
    auto text = std::dynamic_pointer_cast<engine::ui::Text>(UILoader::seekNodeByName(tip, "Text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "Unlock at level 20");
    // 120 units above 640, the middle of the design height.
    EXPECT_FLOAT_EQ(tip->getPositionY(), 640 + 120);
    // The two waits bracket the tip's life: still there after 1.9 s, gone by 2.2 s.
    wait(1.9);
    EXPECT_TRUE(tip->getParent()) << "still fading";
    wait(0.3);
    EXPECT_FALSE(tip->getParent());
    // A tip is no dialog: it neither counts nor blocks the map.
    EXPECT_EQ(host()->dlgNest, 0);
    // A text lesson with no dialog's mask up puts an invisible one that lets touches through.
    host()->showTextTeachDlg("lesson");
    ASSERT_TRUE(host()->maskLayer);
    EXPECT_EQ(host()->maskLayer->getMaskAlpha(), 0);
    EXPECT_FALSE(host()->maskLayer->isSwallowing());
}

TEST_F(WorldSceneTest, OnATabletTheMapsBottomStaysAtTheVisibleBottomFromTheFirstStartThroughAWalk) {
    // 4:3 shows design y 160 to 1120: the map's bottom edge meets the
    // visible bottom at map y 160.
    startScenes({1536, 2048});
    prepareWorld();
    // At full width the 1536 x 2048 frame shows 2048 * 720 / 1536 = 960 of the 1280 design units.
    // Half of the 320 left over, 160, is hidden at the bottom.
    ASSERT_FLOAT_EQ(gVisibleOrigin.y, 160);
    enterMap("MainScene");
    EXPECT_FLOAT_EQ(map()->getPositionY(), 160);
    EXPECT_FLOAT_EQ(UserData.num("MapY"), 160) << "remembered as shown";
    // Level 1 won: the flag walks to level 2, the lowest button of all.
    run(engine::Scene::create());
    winFirstPass(1);
    enterMap("GameScene", "GameWin");
    wait(3.0);
    ASSERT_TRUE(entryOpen());
    // The button's place is given within the map; adding the map's own y turns it into the scene's
    // units, those of the visible origin.
    const float bottom = map()->lvBtnList[2]->getPositionY() - 36 + map()->getPositionY();
    EXPECT_GE(bottom, gVisibleOrigin.y) << "level 2's button stands inside the view";
    // One unit of slack allows for rounding where the scroll ends.
    EXPECT_GE(map()->getPositionY(), gVisibleOrigin.y - 1);
}

TEST_F(WorldSceneTest, AFirstStartOpensLevelOneAndItsEntry) {
    // Nothing is prepared here: FirstEnter has not been switched off, which is what makes this a
    // first start.
    enterMap("MainScene");
    EXPECT_TRUE(UserData.get("FirstEnter").isFalse());
    EXPECT_TRUE(entryOpen());
    wait(2.0);
    EXPECT_TRUE(map()->lvBtnList[1]->isBright());
    EXPECT_TRUE(GlobalData.UserFlag->isVisible());
    EXPECT_TRUE(map()->currentLevelEmitter);
}

// --- touches ---------------------------------------------------------------------------

TEST_F(WorldSceneTest, ATouchIsATapUntilItHasMovedTwentyUnitsInXOrY) {
    passLevels(4);
    UserData["FirstEnter"] = false;
    struct Case {
        engine::Vec2 move;
        bool opens;
    };
    // Each axis is judged alone and without its sign. A move of (19, 19) is about 27 units long
    // and still a tap, while 20 along one axis, up or down, is a drag.
    for (Case c : {Case{{19, 19}, true}, {{20, 0}, false}, {{0, -20}, false}}) {
        startAfresh();
        passLevels(4);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(1.0);
        auto at = centreOf(map()->lvBtnList[5]);
        touch(Phase::Began, at);
        touch(Phase::Moved, at + c.move);
        // The finger comes back to where it began, so only the memory of the move can tell a drag
        // from a tap at the end.
        touch(Phase::Moved, at);
        touch(Phase::Ended, at);
        wait(0.5);
        EXPECT_EQ(entryOpen(), c.opens) << c.move.x << "," << c.move.y;
        EXPECT_FALSE(mapScene()->touchMoved) << "the next touch starts clean";
    }
}

TEST_F(WorldSceneTest, ALevelUnderAnOpenDialogOpensNothing) {
    passLevels(4);
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    host()->showNoMoreLevelDlgDlg();
    wait(0.6);
    // The mask lets touches through, so the refusal has to come from the map's own handling, not
    // from the mask.
    ASSERT_FALSE(host()->maskLayer->isSwallowing());
    tap(map()->lvBtnList[5]);
    wait(0.5);
    EXPECT_FALSE(entryOpen());
    EXPECT_EQ(host()->dlgNest, 1);
}

TEST_F(WorldSceneTest, AFlingRunsDownFromItsCappedSpeedAndTheRememberedPositionIsTheRelease) {
    passLevels(100);
    UserData["FirstEnter"] = false;
    // Set before entering, so the map comes up around level 100, with room above and below for the
    // fling.
    UserData["MapY"] = Map::mapYForLevel(100);
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    auto s = mapScene();
    const float y0 = map()->getPositionY();
    // 300 units up in 0.05 s (3 frames): 60 units a frame, held to 40.
    touch(Phase::Began, {360, 400});
    // One frame passes after each touch because the speed is distance over time: 300 units in 3
    // frames.
    step(1);
    touch(Phase::Moved, {360, 550});
    step(1);
    touch(Phase::Moved, {360, 700});
    step(1);
    touch(Phase::Ended, {360, 700});
    EXPECT_FLOAT_EQ(s->dragSpeedY, 40);
    EXPECT_FLOAT_EQ(UserData.num("MapY"), y0 + 300);
    std::vector<float> steps;
    // The speed drops by 1 before each move: 40 gives steps of 39, 38 and so on to 1, 780 units in
    // all. The 45 frames run past the stop to show that the map then rests.
    for (int i = 0; i < 45; ++i) {
        float before = map()->getPositionY();
        step(1);
        steps.push_back(map()->getPositionY() - before);
    }
    EXPECT_FLOAT_EQ(steps[0], 39);
    EXPECT_FLOAT_EQ(steps[38], 1);
    EXPECT_FLOAT_EQ(steps[39], 0);
    EXPECT_FLOAT_EQ(UserData.num("MapY"), y0 + 300) << "the fling does not move the remembered position";
    // A touch with no time between down and up gives no fling.
    touch(Phase::Began, {360, 400});
    // No frame is stepped between these touches, so no time passes; the speed must come out as 0,
    // not as a division by zero.
    touch(Phase::Moved, {360, 500});
    touch(Phase::Ended, {360, 500});
    EXPECT_EQ(s->dragSpeedY, 0);
}

TEST_F(WorldSceneTest, TheMapStaysWithinItsEndsAndRefusesDragsWhileADialogIsUp) {
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    touch(Phase::Began, {360, 400});
    // 800 units is more than the map can move from here, so it has to stop at the limit.
    touch(Phase::Moved, {360, 1200});
    touch(Phase::Ended, {360, 1200});
    EXPECT_EQ(map()->getPositionY(), mapScene()->maxMapY()) << "the bottom of the map at the bottom of the view";
    host()->showNoMoreLevelDlgDlg();
    touch(Phase::Began, {360, 1200});
    // Away from the limit there is room, so a drag that was let through would show as a changed
    // position.
    touch(Phase::Moved, {360, 100});
    touch(Phase::Ended, {360, 100});
    EXPECT_EQ(map()->getPositionY(), mapScene()->maxMapY());
}

TEST_F(WorldSceneTest, TheBackKeySavesThePositionAndLeavesForTheTitleOnlyWithNoDialogOpen) {
    passLevels(4);
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    host()->showNoMoreLevelDlgDlg();
    // With a dialog open the key must not leave the map; the same key does so below, once the
    // dialog is closed.
    backKey();
    wait(0.2);
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getName(), "WorldScene");
    host()->noMoreLevelDlg->closeDialogCallback();
    wait(0.6);
    backKey();
    // Read at once, without a wait: the position is saved when the key is pressed, before the
    // title scene arrives.
    EXPECT_TRUE(GameSaver::readFloat("MapY").has_value());
    EXPECT_TRUE(stepUntilScene("MainScene"));
}

// --- the countdown texts --------------------------------------------------------------

TEST(MapCountdowns, TextsAtTheirEdges) {
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(FormatHMS(3725), "01:02:05");
    EXPECT_EQ(FormatHMS(360000), "100:00:00") << "hours are not wrapped";
    // 100000 is one day of 86400 and 13600 more: 3 hours, 46 minutes and 40 seconds.
    EXPECT_EQ(FormatDHMS(100000), "01:03:46:40");
    EXPECT_EQ(FormatMS(1799), "29:59");
    EXPECT_EQ(FormatMS(600), "10:00");
    EXPECT_EQ(FormatMS(3600), "60:00") << "an hour left is not 00:00";
    // A countdown read just after its end is negative; it shows zero rather than a minus sign.
    EXPECT_EQ(FormatMS(-4), "00:00");
    EXPECT_EQ(FormatHMS(-1), "00:00:00");
}

TEST_F(WorldSceneTest, TheLivesLabelReadsFullACountdownOrTheUnlimitedTime) {
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    auto label = [&] { return std::dynamic_pointer_cast<engine::ui::Text>(host()->lifeRecoverTmLabel)->getString(); };
    host()->updateUI();
    EXPECT_EQ(label(), gLanguage["Full"]);
    UserData["Life"] = 4;
    // A life comes back after 30 minutes, 1800 s; one second is gone, so 1799 s are left, which
    // reads 29:59.
    UserData["LifeConsumeTime"] = kT0 - 1;
    host()->updateUI();
    EXPECT_EQ(label(), "29:59");
    struct Case {
        double left;
        std::string text;
    };
    // Days and hours round up: 90000 s is 25 hours and reads as 2 days, 3601 s reads as 2 hours.
    // From 3600 s down the label changes to minutes and seconds, and below zero it stays at 00:00.
    for (const auto& c : {Case{90000, "2 " + gLanguage["Days"]}, Case{7200, "2 " + gLanguage["Hours"]},
                          Case{3601, "2 " + gLanguage["Hours"]}, Case{3600, "60:00"}, Case{600, "10:00"},
                          Case{-30, "00:00"}}) {
        host()->updateUnlimitedLifeUI(c.left);
        EXPECT_EQ(label(), c.text) << c.left;
    }
    // Life is still 4 with its recovery running, so this also shows that the endless lives win
    // over the countdown.
    UserData["UnlimitedLifeForever"] = true;
    host()->updateUI();
    EXPECT_EQ(label(), "infinite");
}

TEST_F(WorldSceneTest, TheHudHearsWhenTimedUnlimitedLivesEnd) {
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    // An hour of unlimited lives from the prize wheel, as it shows them.
    LifeManager::addUnlimitedLife(3600, JF::UPLOAD_DATA);
    host()->setUIUnlimitdLifeStatus(true);
    ASSERT_TRUE(host()->unlimitedImg->isVisible());
    // One second past the hour. The clock jumps without a frame being stepped, so the change seen
    // below comes from UpdateLife telling the HUD, not from a timer of the HUD.
    engine::clock::set(kT0 + 3601);
    LifeManager::UpdateLife();
    EXPECT_FALSE(host()->unlimitedImg->isVisible());
    EXPECT_TRUE(host()->lifeNumLabel->isVisible());
}

TEST_F(WorldSceneTest, ExitingStopsTheMapsTimersAndLeavesTheMapNodeForTheNextVisit) {
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    // Holding the scene keeps the object alive after the exit. The expired handler therefore shows
    // that leaving ends the timers, without waiting for the scene to be destroyed.
    auto first = mapScene();
    run(engine::Scene::create());
    EXPECT_TRUE(gWorldSceneHandler.expired());
    EXPECT_FALSE(map()->currentLevelEmitter);
    enterMap("GameScene", "GameQuit");
    // The map node outlives its scene: the second visit takes the same node in as its child
    // instead of building a new one.
    EXPECT_EQ(map()->getParent(), mapScene().get());
    EXPECT_EQ(mapScene()->mapNode, map());
}

}  // namespace

// --- no way out is a dead end ------------------------------------------------------------

TEST_F(WorldSceneTest, EachButtonOfTheSmallMapDialogsClosesItAndGivesTheMapBack) {
    using Dlg = std::shared_ptr<engine::Node>;
    // Pairs a button with the call that opens its dialog; open hands the dialog back so the button
    // can be sought inside it.
    struct Case {
        const char* button;
        std::function<Dlg(WorldSceneUI&)> open;
    };
    const Case cases[] = {
        {"BtnNo", [](WorldSceneUI& h) { h.showHavingFunDlg(); return Dlg(h.havingFunDlg); }},
        {"BtnClose", [](WorldSceneUI& h) { h.showHavingFunDlg(); return Dlg(h.havingFunDlg); }},
        {"BtnOk", [](WorldSceneUI& h) { h.showNoMoreLevelDlgDlg(); return Dlg(h.noMoreLevelDlg); }},
        {"CloseBtn", [](WorldSceneUI& h) { h.showCrossPromotionDlg(); return Dlg(h.crossPromotionDialog); }},
        {"DownloadBtn", [](WorldSceneUI& h) { h.showCrossPromotionDlg(); return Dlg(h.crossPromotionDialog); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        startAfresh();
        asPlatform(engine::Platform::Android);
        passLevels(4);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(1.0);
        auto dlg = c.open(*host());
        ASSERT_TRUE(dlg);
        wait(0.6);
        EXPECT_EQ(host()->dlgNest, 1);
        // Checked while the dialog is up, so that finding the keyboard on again afterwards means
        // something.
        EXPECT_FALSE(mapScene()->keyboard_enabled);
        tap(UILoader::seekNodeByName(dlg, c.button));
        wait(0.6);
        EXPECT_EQ(host()->dlgNest, 0);
        EXPECT_FALSE(host()->maskLayer);
        EXPECT_TRUE(mapScene()->keyboard_enabled);
        // The map answers again: a drag moves it, a tap opens a level.
        const float y = map()->getPositionY();
        touch(Phase::Began, {360, 600});
        touch(Phase::Moved, {360, 300});
        touch(Phase::Ended, {360, 300});
        // Any change will do: a map still held by a leftover mask or count would not move at all.
        EXPECT_NE(map()->getPositionY(), y);
        wait(1.0);
        // The drag may have taken level 5 out of view, so the map is put back by hand. That goes
        // round the scrolling code, hence the explicit preload before the button is tapped.
        map()->setPositionY(Map::mapYForLevel(5));
        map()->preloadMap(map()->getPositionY());
        tap(map()->lvBtnList[5]);
        wait(0.6);
        EXPECT_TRUE(entryOpen());
    }
}

namespace {

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
double luminance(engine::Color4B c) {
    // Undoes the sRGB curve, as brightness adds up only in linear light. A channel of 128 is 0.502
    // of full scale but about 0.216 in linear light.
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1; green counts most because the eye is most
    // sensitive to it.
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

}  // namespace

TEST_F(WorldSceneTest, EveryHudCountdownStandsOutFromWhatItIsDrawnOn) {
    // A sale, a streak and the gem tasks running at once, the lives below
    // the total: every countdown of the HUD shows.
    passLevels(35);
    UserData["FirstEnter"] = false;
    UserData["LoginCount"] = 3;
    UserData["OnSaleType"] = 1003;
    // The sale has been running for 600 s and no wait is set, so its button and countdown are on
    // the HUD.
    UserData["OnSaleStartTM"] = kT0 - 600;
    UserData["OnSaleWaitStartTM"] = -1;
    UserData["SuperStreakStartTM"] = kT0 - 600;
    UserData["Life"] = 3;
    UserData["LifeConsumeTime"] = kT0 - 60;
    enterMap("GameScene", "GameQuit");
    wait(0.6);
    // Dialogs that open on arrival would darken the HUD and spoil the measurement. The sale's
    // dialog is closed when it turns up, and the loop goes on until none is active.
    while (host()->hasDlgActive()) {
        if (host()->superSaleDlg && host()->superSaleDlg->isOpen()) host()->superSaleDlg->close();
        wait(0.6);
    }
    wait(1.2);  // the countdowns written
    auto h = host();
    ASSERT_TRUE(h->superSaleBtn->isVisible() && h->superStreakBtn->isVisible());
    const auto shot = screenshot();
    // Screenshot pixels per design unit; node positions are in design units and must be scaled
    // before a pixel is read.
    const float scale = static_cast<float>(shot->width()) / gDesignSize.width;
    struct Case {
        const char* name;
        std::shared_ptr<engine::Node> label;
    };
    for (const Case& c : {Case{"the sale's", h->superSaleBtnTmLabel}, Case{"the streak's", h->superStreakBtnTmLabel},
                          Case{"the gem tasks'", h->gemTaskLabel},
                          Case{"the lives'", UILoader::seekNodeByName(h->topNode, "TopLifeRecoverTm")},
                          Case{"the diamonds'", UILoader::seekNodeByName(h->topNode, "TopDiamondNum")}}) {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(c.label);
        ASSERT_TRUE(text && text->isVisible()) << c.name;
        // What the text box covers on screen, mostly its plate: the median.
        const auto lo = text->convertToWorldSpace({0, 0}) - gVisibleOrigin;
        const auto hi = text->convertToWorldSpace({text->getContentSize().width, text->getContentSize().height}) -
                        gVisibleOrigin;
        std::vector<double> under;
        // Walks the pixels under the text box and leaves out those off the picture. Rows of the
        // picture count from the top while y counts from the bottom, hence the flipped row.
        for (int y = static_cast<int>(lo.y * scale); y < static_cast<int>(hi.y * scale); ++y)
            for (int x = static_cast<int>(lo.x * scale); x < static_cast<int>(hi.x * scale); ++x)
                if (x >= 0 && y >= 0 && x < shot->width() && y < shot->height())
                    under.push_back(luminance(shot->pixelAt(x, shot->height() - 1 - y)));
        // A median of a handful of pixels says little, and an empty list has none; a label off the
        // screen stops here.
        ASSERT_GT(under.size(), 50u) << c.name;
        // Puts the median in the middle place without sorting the rest. The letters cover less
        // than the plate, so the median is the plate's brightness and not a blend of both.
        std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
        const double plate = under[under.size() / 2], ink = luminance(text->getTextColor());
        // The contrast ratio of the WCAG, from 1 to 21, with 4.5 as its limit for normal text.
        // White ink on a plate of 0.18 gives 1.05 / 0.23 = 4.57 and passes; a plate of 0.19 gives
        // 4.38 and fails.
        const double contrast = (std::max(plate, ink) + 0.05) / (std::min(plate, ink) + 0.05);
        EXPECT_GE(contrast, 4.5) << c.name << " countdown \"" << text->getString() << "\"";
    }
    // Each event countdown's plate stands whole on screen, its text within it.
    for (const char* name : {"SaleTmBg", "StreakTmBg", "GemTmBg"}) {
        auto plate = UILoader::seekNodeByName(h->topFunctions, name);
        ASSERT_TRUE(plate) << name;
        const float left = plate->convertToWorldSpace({0, 0}).x;
        const float right = plate->convertToWorldSpace({plate->getContentSize().width, 0}).x;
        EXPECT_GE(left, gVisibleOrigin.x) << name << " runs off the left edge (" << left << ")";
        // Its countdown is the text beside it: "SaleTm" for "SaleTmBg"; the
        // gem tasks' is "SaleTm" too.
        std::string label = std::string(name).substr(0, std::string(name).size() - 2);
        if (label == "GemTm") label = "SaleTm";
        // Looked up beside the plate and not from the top: "SaleTm" exists under more than one
        // button, and a search by name alone could return the wrong one.
        auto text = plate->getParent()->getChildByName(label);
        ASSERT_TRUE(text) << name;
        EXPECT_GE(text->convertToWorldSpace({0, 0}).x, left) << name << "'s text is wider than its plate";
        EXPECT_LE(text->convertToWorldSpace({text->getContentSize().width, 0}).x, right) << name;
    }
    savePicture("map_hud_countdowns");
}

TEST_F(WorldSceneTest, ADialogsMaskDimsTheHudAndTheSidePanelsTabsWithTheMap) {
    // The mask stands above the HUD and the parked side panel in the host:
    // all of them darken behind a dialog, the map with them.
    passLevels(6);
    UserData["FirstEnter"] = false;
    // Keeps the sale's dialog from opening on arrival, as its mask would already darken the first
    // picture.
    saleInItsPause();
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    ASSERT_FALSE(host()->hasDlgActive());
    auto h = host();
    struct Case {
        const char* name;
        std::shared_ptr<engine::Node> node;
    };
    // Samples from both layers that could be left bright: the side panel's tabs, and the HUD's
    // plate and button.
    const Case cases[] = {{"the messages tab", h->sideDlg->messageBtn},
                          {"the settings tab", h->sideDlg->settingBtn},
                          {"the lives plate", UILoader::seekNodeByName(h->topNode, "LifePlate")},
                          {"the prize wheel's button", h->lotteryBtn}};
    // Reads the one pixel at each node's middle, the same place in both pictures, so that only the
    // mask can change it. The row is flipped because the picture counts from the top.
    auto brightness = [&](const engine::TexturePtr& shot) {
        std::vector<double> out;
        for (const Case& c : cases) {
            const auto at = c.node->convertToWorldSpace(
                                {c.node->getContentSize().width / 2, c.node->getContentSize().height / 2}) -
                            gVisibleOrigin;
            out.push_back(luminance(shot->pixelAt(static_cast<int>(at.x), shot->height() - 1 - static_cast<int>(at.y))));
        }
        return out;
    };
    const auto before = brightness(screenshot());
    h->showBuyLifeDlg();
    // Gives the mask time to reach its full darkness before the second picture.
    wait(0.8);
    ASSERT_TRUE(h->maskLayer);
    const auto after = brightness(screenshot());
    // Each part is compared with itself, since they differ in brightness to begin with: one at
    // 0.40 before must fall below 0.28.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_LT(after[i], before[i] * 0.7) << cases[i].name << " is not dimmed";
    savePicture("map_dialog_dims_the_hud");
}
