// The level's dialog host and its dialogs: the count, the mask and the
// restore stack over nested dialogs and a shop detour, the lesson mask, the
// win dialog's count-up, stars and way out, the out-of-moves offer and its
// discount, the leave-level dialog, and the retry dialog's boosters and
// its two ways out.
#include "Common/Action.h"
#include "Common/GlobalData.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/BoosterUnlockDlg.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/GameWinDlg.h"
#include "GameScene/QuitLevelDlg.h"
#include "GameScene/RetryDlg.h"
#include "Lang/Language.h"
#include "LevelEndFixture.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Lib/UILoader.h"
#include "MaskLayer.h"
#include "Widgets/SettingWidget.h"
#include "WorldScene/EnterDlg.h"
#include "engine/audio/Audio.h"
#include "engine/core/ClippingNode.h"
#include "engine/native/Native.h"
#include "engine/sys/Platform.h"
#include "engine/ui/Text.h"

namespace {

using boardtest::LevelEndTest;

std::string textOf(const std::shared_ptr<DlgBase>& dlg, const std::string& name) {
    auto t = UILoader::seek<engine::ui::Text>(dlg->layout(), name);
    return t ? t->getString() : "<none>";
}

// Looks through the sound calls recorded since the list was last cleared. A test that asks about
// one case among several has to clear the list before that case.
bool played(const std::string& file) {
    for (const auto& c : engine::Audio::instance().recordedCalls())
        if (c.op == "playEffect" && c.path == file) return true;
    return false;
}

// A name that is not in the layout counts as not shown, so a false result does not prove that the
// control exists.
bool shown(const std::shared_ptr<DlgBase>& dlg, const std::string& name) {
    auto n = UILoader::seekNodeByName(dlg->layout(), name);
    return n && n->isVisible();
}

// --- the host -----------------------------------------------------------------------

TEST_F(LevelEndTest, TheCountNeverFallsBelowZeroSoTheBackKeyComesBack) {
    enterLevel(testsupport::playableLevel());
    auto h = hud();
    auto level = levelLayer();
    // Taking away from an empty count must leave 0. If it fell to -1, the next dialog would only
    // bring it back to 0, and the count would say that no dialog is open while one is.
    h->removeDlgNest();
    EXPECT_EQ(h->dlgNest, 0);
    h->addDlgNest();
    EXPECT_FALSE(level->keyboard_enabled);
    h->removeDlgNest();
    EXPECT_EQ(h->dlgNest, 0);
    EXPECT_TRUE(level->keyboard_enabled);
    // Two masks asked for share one; it stays while a dialog is open.
    h->addDlgNest();
    h->addBlackMask();
    auto mask = h->maskLayer;
    h->addBlackMask();
    EXPECT_EQ(h->maskLayer, mask);
    // With the count still at 1 this call changes nothing. The mask goes only when the count has
    // reached 0, so whoever closes a dialog lowers the count first and removes the mask after it,
    // as the lines below do.
    h->removeBlackMask();
    EXPECT_EQ(h->maskLayer, mask);
    h->removeDlgNest();
    h->removeBlackMask();
    EXPECT_FALSE(h->maskLayer);
}

TEST_F(LevelEndTest, AControlSwitchedOffDuringItsPressStillFreesTheClickLock) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    auto h = hud();
    // The swap button (the still kind of press) and a booster button (the
    // bouncing kind), each switched off while held, as the end of a level
    // switches them off.
    const std::vector<std::pair<std::shared_ptr<engine::Node>, std::function<void()>>> controls = {
        {h->btnSwitchBubble, [&] { h->disableLauncherTouch(); }},
        {h->boosterButton(2), [&] { h->disableBoosterTouch(); }},
    };
    // Press and release are sent as two separate touches so that the control can be switched off
    // between them. The release then reaches a control that no longer takes touches, and the lock
    // taken by the press must be given back all the same.
    for (const auto& [control, switchOff] : controls) {
        ASSERT_TRUE(control);
        touch(Phase::Began, centreOf(control));
        ASSERT_FALSE(gButtonTouchable) << "the press holds the click lock";
        switchOff();
        touch(Phase::Ended, centreOf(control));
        // The lock is read only after half a second, which leaves time for the motion of a
        // bouncing button to end.
        wait(0.5);
        EXPECT_TRUE(gButtonTouchable) << control->getName();
    }
    EXPECT_FALSE(g.guideLineUsed) << "a press switched off does not act";
    // The dialogs' buttons still answer.
    h->showQuitDlg();
    // If the click lock were still held, the tap on the dialog's button would be ignored and the
    // dialog would stay open.
    wait(0.5);
    tapControl(h->quitLevelDlg, "BtnContinue");
    wait(0.6);
    EXPECT_FALSE(h->quitLevelDlg->isOpen());
    EXPECT_EQ(h->dlgNest, 0);
}

TEST_F(LevelEndTest, AWinWhileTheLeaveDialogIsOpenTakesTheDialogAway) {
    enterLevel(oneShotWin(3));
    waitUntilAimable();
    auto h = hud();
    // The board is idle while a kitten or star flies to the goal; the back
    // key opens the leave dialog, and the arrival wins the level.
    backKey();
    ASSERT_TRUE(h->quitLevelDlg && h->quitLevelDlg->isOpen());
    // The win is called directly in place of the arrival. The two checks that follow run without a
    // frame in between, so the leave dialog has to close and give back its count within this call.
    g.levelWin();
    EXPECT_FALSE(h->quitLevelDlg->isOpen());
    EXPECT_EQ(h->dlgNest, 0);
    // The win dialog does not open at once, because the level still has bubbles left to burst as
    // bonus shots. The wait is therefore for the dialog itself and not for a fixed time.
    ASSERT_TRUE(stepUntil([&] { return h->gameWinDlg && h->gameWinDlg->isOpen(); }));
    // The leave dialog's 1 was given back and the win dialog added its own. A 2 here would mean
    // that the back key stays dead after the win dialog closes.
    EXPECT_EQ(h->dlgNest, 1);
    EXPECT_FALSE(h->retryDlg) << "nothing gave the level up";
}

TEST_F(LevelEndTest, TheRetryDialogGoesToABoosterPackAndComesBackWithItsCount) {
    enterLevel(testsupport::playableLevel());
    // One booster is in stock and the other is not, so the first tray can be selected while the
    // second has to lead to the packs.
    UserData["Add5Ball"] = 2;
    UserData["RandomFillOneSkill"] = 0;
    hud()->showQuitDlg();
    wait(0.5);
    tapControl(hud()->quitLevelDlg, "BtnQuit");
    auto retry = hud()->retryDlg;
    ASSERT_TRUE(retry && retry->isOpen());
    wait(0.5);
    EXPECT_EQ(hud()->dlgNest, 1);
    retry->startBoosterBtnClicked(1);  // Add5Ball chosen: 1 left in memory
    EXPECT_EQ(UserData.integer("Add5Ball"), 1);
    // The empty tray sends the player to buy a pack; closing the packs
    // brings the dialog back with nothing selected.
    retry->startBoosterBtnClicked(2);
    // One dialog is now waiting to be brought back. The detour also undoes the selection, so the
    // stock goes from 1 to 2 again in memory and agrees with the stored 2.
    EXPECT_EQ(hud()->restoreCount, 1);
    EXPECT_EQ(GlobalData.get("PurchasingBooster").text(""), "RandomFillOneSkill");
    EXPECT_EQ(UserData.integer("Add5Ball"), 2) << "the selection goes back to the stock";
    EXPECT_EQ(GameSaver::readInt("Add5Ball").value_or(-1), 2);
    // Covers both motions, the retry dialog going out and the packs coming in.
    wait(0.6);
    ASSERT_TRUE(hud()->buyMultiBoosterDlg && hud()->buyMultiBoosterDlg->isOpen());
    EXPECT_EQ(hud()->buyMultiBoosterDlg->booster(), "RandomFillOneSkill");
    hud()->buyMultiBoosterDlg->btnCloseClicked();
    wait(0.6);
    EXPECT_TRUE(retry->isOpen());
    // The retry dialog takes the place of the packs in the count. It stands at 1 as before the
    // detour, and nothing is left waiting in restoreCount.
    EXPECT_EQ(hud()->dlgNest, 1);
    EXPECT_EQ(hud()->restoreCount, 0);
    EXPECT_TRUE(hud()->maskLayer);
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
}

TEST_F(LevelEndTest, ALessonMaskDarkensAllButItsSpotAndGoesWithTheLessonsEnd) {
    enterLevel(testsupport::playableLevel());
    auto h = hud();
    h->addTeachBlackMask("");
    EXPECT_FALSE(h->maskLayer) << "a lesson that names no control puts up nothing";
    h->addTeachBlackMask("Skill1");
    ASSERT_TRUE(h->clip);
    ASSERT_TRUE(h->maskLayer);
    EXPECT_TRUE(h->clip->isInverted());
    EXPECT_EQ(h->maskLayer->getMaskAlpha(), 125);
    EXPECT_FALSE(h->maskLayer->isSwallowing()) << "the bottle can be tapped through it";
    auto bottle = UILoader::seekNodeByName(h->bottomUI, "Skill1");
    // The stencil's position is compared in the host's coordinates, so the bottle's world position
    // has to be converted before the two can be equal.
    EXPECT_EQ(h->clip->getStencil()->getPosition(), h->convertToNodeSpace(bottle->convertToWorldSpaceAR({})));
    // A second lesson may start without the first being removed. The hole then moves to the new
    // bottle.
    h->addTeachBlackMask("Skill3");
    EXPECT_EQ(h->clip->getStencil()->getPosition(),
              h->convertToNodeSpace(UILoader::seekNodeByName(h->bottomUI, "Skill3")->convertToWorldSpaceAR({})));
    // One call takes away both the mask and the clipping node around it. It works here because no
    // dialog is open and the count is 0.
    h->removeBlackMask();
    EXPECT_FALSE(h->clip);
    EXPECT_FALSE(h->maskLayer);
}

TEST_F(LevelEndTest, TheSettingsFanLiesUnderEveryDialogAndGivesItsMaskToIt) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    auto h = hud();
    auto fan = h->settingWidget;
    // The fan has to be a direct child of the host, since the z orders compared below only decide
    // what lies on top among children of the same parent.
    ASSERT_EQ(fan->getParent(), h.get());
    EXPECT_GT(fan->getLocalZOrder(), h->topUI->getLocalZOrder()) << "over the bars";
    EXPECT_LT(fan->getLocalZOrder(), Config.integer("UI_BLACK_MASK_Z")) << "under the dialogs' mask";
    auto button = [&](const char* name) { return UILoader::seekNodeByName(fan->layout(), name); };
    // Reads the host's member anew on each call, as the dialog does not exist until it is first
    // shown.
    auto quit = [&] { return h->quitLevelDlg; };

    // Open, then each way to the leave dialog: the back key, the fan's own
    // leave button. The fan folds, the dialog's own mask covers it, and
    // Play On leaves neither mask nor count behind.
    for (bool byBackKey : {true, false}) {
        // The second pass opens the fan again after a full round of fold, dialog and Play On, so
        // it also shows that the first pass left the fan usable.
        tap(button("BtnSetting"));
        wait(0.6);
        ASSERT_TRUE(fan->settingEnable);
        if (byBackKey) backKey();
        else tap(button("BtnQuit"));
        wait(0.5);
        ASSERT_TRUE(quit() && quit()->isOpen()) << byBackKey;
        EXPECT_FALSE(fan->settingEnable);
        ASSERT_TRUE(h->maskLayer);
        // The z order tells whose mask this is. The fan lies below this value, so a mask at it
        // covers the fan as well as the board.
        EXPECT_EQ(h->maskLayer->getLocalZOrder(), Config.integer("UI_BLACK_MASK_Z"));
        EXPECT_EQ(h->dlgNest, 1);
        tapControl(quit(), "BtnContinue");
        wait(0.6);
        EXPECT_FALSE(h->maskLayer) << byBackKey;
        EXPECT_EQ(h->dlgNest, 0);
        EXPECT_TRUE(levelLayer()->keyboard_enabled);
    }
    // A lesson that starts while the fan is open (a falling bubble filling
    // a bottle) folds it and lights its own spot.
    tap(button("BtnSetting"));
    wait(0.6);
    ASSERT_TRUE(fan->settingEnable);
    h->addTeachBlackMask("Skill1");
    // Checked without a frame in between: the fan gives up its open state within the call that
    // puts up the lesson.
    EXPECT_FALSE(fan->settingEnable);
    ASSERT_TRUE(h->clip);
    ASSERT_TRUE(h->maskLayer);
    // The lesson's own darkness shows that the mask standing now is the lesson's and not one left
    // over from the fan.
    EXPECT_EQ(h->maskLayer->getMaskAlpha(), 125);
    h->removeBlackMask();
    EXPECT_FALSE(h->maskLayer);
    // The end of the level leaves the one fan where it is.
    h->showGameFailDlg();
    // The same object under the same parent: showing a dialog for the level's end neither replaces
    // the fan nor moves it.
    EXPECT_EQ(h->settingWidget, fan);
    EXPECT_EQ(fan->getParent(), h.get());
}

// --- the win dialog -------------------------------------------------------------------

class WinDialog : public LevelEndTest {
protected:
    // Opens the win dialog over a level that nobody has played. The number, score and stars are
    // put in after the level is entered, so the board stays the simple one while the dialog speaks
    // of another level. Nothing is recorded as won on this way.
    std::shared_ptr<GameWinDlg> open(int level, long long score, int stars) {
        enterLevel(oneShotWin(3));
        gCurrentLevel = level;
        g.score = score;
        g.lvStarNum = stars;
        hud()->showGameWinDlg(stars, score);
        return hud()->gameWinDlg;
    }
};

TEST_F(WinDialog, CountsTheScoreUpInAtMostTwentySteps) {
    struct Case {
        long long score;
        std::vector<long long> firstValues;
    };
    // The step is a twentieth of the score, rounded up. 234 / 20 = 11.7 gives 12: nineteen steps
    // reach 228 and the twentieth stops at 234 instead of 240. A score of 240 divides evenly and
    // also takes twenty steps. A score of 0 has nothing to count.
    for (Case c : {Case{234, {12, 24, 36}}, Case{240, {12, 24, 36}}, Case{0, {}}}) {
        auto win = open(9, c.score, 1);
        EXPECT_EQ(textOf(win, "GameWinScore"), "0");
        std::vector<long long> seen;  // each value the label took
        // The limit of 120 frames ends the loop if the count never finishes, and the check after
        // it then fails.
        for (int frame = 0; frame < 120 && win->counting(); ++frame) {
            step();
            // The label may keep a value for several frames, so a value is noted only when it
            // differs from the last one. Before the first note the comparison is with the 0 the
            // label starts from.
            if (win->shownScore() != (seen.empty() ? 0 : seen.back())) seen.push_back(win->shownScore());
        }
        EXPECT_FALSE(win->counting()) << c.score;
        EXPECT_EQ(textOf(win, "GameWinScore"), std::to_string(c.score));
        if (c.score == 0) continue;
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(std::vector<long long>(seen.begin(), seen.begin() + 3), c.firstValues) << c.score;
        EXPECT_EQ(seen.size(), 20u) << c.score;
        EXPECT_EQ(seen.back(), c.score);
    }
}

TEST_F(WinDialog, ShowsItsStarsOneByOneAndMarksAHardLevel) {
    struct Case {
        int level, stars;
        bool hard;
        const char* title;
    };
    for (Case c : {Case{9, 1, false, "Level 9"}, Case{9, 2, false, "Level 9"}, Case{18, 3, true, "Hard Level 18"}}) {
        // Each case must hear only its own sounds. Without this, the first star's sound from an
        // earlier case would satisfy the check.
        engine::Audio::instance().clearRecordedCalls();
        auto win = open(c.level, 300, c.stars);
        EXPECT_EQ(textOf(win, "GameWinDlgLevel"), c.title);
        EXPECT_EQ(shown(win, "Difficult"), c.hard);
        EXPECT_EQ(shown(win, "Star1"), true);
        // The stars follow each other in time: the first stands as soon as the dialog opens, the
        // second by 0.45 s, and the third only after that but by 1.05 s. Both waits have to move
        // with the dialog's timing.
        wait(0.45);
        EXPECT_EQ(shown(win, "Star2"), c.stars >= 2);
        EXPECT_FALSE(shown(win, "Star3"));
        wait(0.6);
        EXPECT_EQ(shown(win, "Star3"), c.stars == 3) << c.stars;
        EXPECT_TRUE(played(Res::WinStarEffect1));
        EXPECT_EQ(played(Res::WinStarEffect3), c.stars == 3);
    }
}

TEST_F(WinDialog, NextLeadsToTheNewBoosterItUnlocksOrStraightToTheMap) {
    auto win = open(4, 300, 3);
    wait(0.5);
    tapControl(win, "BtnGameWinNext");
    // The win dialog hides and the new skill's dialog opens within the same tap, before any
    // further frame.
    EXPECT_FALSE(win->isVisible());
    auto unlock = hud()->boosterUnlockDlg;
    ASSERT_TRUE(unlock && unlock->isOpen()) << "level 4 unlocks the fire skill";
    EXPECT_TRUE(UserData.on("FireUnlocked"));
    EXPECT_EQ(textOf(unlock, "Title"), gLanguage["NewSkill"]);
    EXPECT_EQ(textOf(unlock, "BoosterDesc"), gLanguage["NewSkillUnlockInfo"]);
    // The hidden win dialog keeps its 1 and the unlock dialog adds another. The scene is about to
    // be left, so the count is not needed again.
    EXPECT_EQ(hud()->dlgNest, 2) << "the way out lowers no count";
    wait(0.5);
    tapControl(unlock, "BoosterUnlockOk");
    EXPECT_TRUE(stepUntilScene("WorldScene"));

    // A second win of level 4 unlocks nothing: the close button goes to the map.
    win = open(4, 300, 3);
    wait(0.5);
    tapControl(win, "BtnCloseWinDlg");
    // FireUnlocked was set in the first half and is still set, so this win of level 4 finds
    // nothing new to show and the dialog is never made.
    EXPECT_FALSE(hud()->boosterUnlockDlg);
    EXPECT_TRUE(stepUntilScene("WorldScene"));
}

// --- out of moves -------------------------------------------------------------------

TEST_F(LevelEndTest, TheDiscountRunsEightSecondsAndCostsTheFullPriceAfterwards) {
    enterLevel(noKittenLevel(1));
    g.levelFail();
    // The offer does not come up with the loss itself. It must be open 2.1 s later.
    wait(2.1);
    auto fail = hud()->gameFailDlg;
    ASSERT_TRUE(fail && fail->isOpen());
    std::vector<std::string> seconds;
    // The label is read first and the second waited afterwards, so the nine readings fall at 0 to
    // 8 seconds. The last two are both "1": when the time runs out the label is left as it is and
    // never shows 0.
    for (int s = 0; s < 9; ++s) {
        seconds.push_back(textOf(fail, "DiscountTM"));
        wait(1);
    }
    EXPECT_EQ(seconds, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1", "1"}));
    EXPECT_EQ(textOf(fail, "Price"), "12");
    EXPECT_FALSE(shown(fail, "Clock"));
    EXPECT_TRUE(g.purchaseTimeout);
    EXPECT_FALSE(fail->discountRunning());
    UserData.saveInt("Gold", "Gold", 30);
    tapControl(fail, "BtnBuy");
    // The full price is taken, 30 - 12 = 18.
    EXPECT_EQ(UserData.integer("Gold"), 18);
    // The level's single bubble was never fired, so the launcher holds that 1 and the 10 bought.
    EXPECT_EQ(g.ballNum, 11);
}

TEST_F(LevelEndTest, TooFewDiamondsSendThePlayerToTheShopAndTheOfferComesBackAsItWas) {
    enterLevel(noKittenLevel(1));
    g.levelFail();
    wait(2.1);
    auto fail = hud()->gameFailDlg;
    ASSERT_TRUE(fail && fail->isOpen());
    wait(3.05);  // 5 s of discount left
    // One less than the discount price of 10, the nearest amount that must still be refused.
    UserData.saveInt("Gold", "Gold", 9);
    tapControl(fail, "BtnBuy");
    step(3);
    EXPECT_EQ(UserData.integer("Gold"), 9) << "nothing is charged";
    // The diamond shop opens; closing it brings the offer back.
    wait(0.6);
    ASSERT_TRUE(hud()->buyDiamondDlg && hud()->buyDiamondDlg->isOpen());
    hud()->buyDiamondDlg->closeBtnClicked();
    wait(0.5);
    EXPECT_TRUE(fail->isOpen());
    EXPECT_TRUE(fail->isVisible());
    // The offer is counted once again after the shop has closed, and no dialog is left waiting to
    // be restored.
    EXPECT_EQ(hud()->dlgNest, 1);
    EXPECT_EQ(hud()->restoreCount, 0);
    EXPECT_EQ(textOf(fail, "DiscountTM"), "5");
    EXPECT_EQ(textOf(fail, "Price"), "10");
    EXPECT_FALSE(fail->discountRunning()) << "the discount does not run again";
    wait(4);
    EXPECT_FALSE(g.purchaseTimeout);
    UserData.saveInt("Gold", "Gold", 30);
    tapControl(fail, "BtnBuy");
    // 30 - 10 = 20. The remaining time stands still after the detour, and the lower price is
    // charged because the offer has not timed out.
    EXPECT_EQ(UserData.integer("Gold"), 20) << "the discount still holds";
    EXPECT_EQ(hud()->dlgNest, 0);
    EXPECT_FALSE(hud()->maskLayer);
}

TEST_F(LevelEndTest, GivingUpAfterALossOpensTheRetryDialogAndSendsTheLevelReport) {
    enterLevel(noKittenLevel(1));
    // Raises one counter so that the 0 at the end means something: sending the report clears the
    // counters.
    g.addBooster_usage(3);
    g.levelFail();
    wait(2.1);
    tapControl(hud()->gameFailDlg, "BtnClose");
    EXPECT_FALSE(hud()->gameFailDlg->isVisible());
    ASSERT_TRUE(hud()->retryDlg && hud()->retryDlg->isOpen());
    EXPECT_EQ(g.booster_usage[3], 0) << "the report was sent";
}

// --- leave the level ------------------------------------------------------------------

TEST_F(LevelEndTest, TheLeaveDialogPlaysOnOrQuitsToTheRetryDialog) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    auto h = hud();
    h->showQuitDlg();
    // This pointer is used for both rounds below, so the test also relies on the host showing the
    // same dialog object again the second time.
    auto quit = h->quitLevelDlg;
    wait(0.5);
    EXPECT_EQ(h->dlgNest, 1);
    EXPECT_FALSE(levelLayer()->keyboard_enabled);
    tapControl(quit, "BtnContinue");
    wait(0.6);
    EXPECT_FALSE(quit->isOpen());
    EXPECT_EQ(h->dlgNest, 0);
    EXPECT_FALSE(h->maskLayer);
    EXPECT_TRUE(levelLayer()->keyboard_enabled);

    g.addBooster_usage(1);
    h->showQuitDlg();
    wait(0.5);
    tapControl(quit, "BtnQuit");
    EXPECT_FALSE(quit->isOpen());
    ASSERT_TRUE(h->retryDlg && h->retryDlg->isOpen());
    // The leave dialog hands its place to the retry dialog. The count stays at 1, so the back key
    // does not reach the level in between.
    EXPECT_EQ(h->dlgNest, 1);
    EXPECT_EQ(g.booster_usage[1], 0) << "the report was sent";
}

// --- retry ------------------------------------------------------------------------------

class RetryDialog : public LevelEndTest {
protected:
    // The platform and the native side are global. They are put back before the base tears down,
    // or tests that run later would still be on the simulated phone.
    void TearDown() override {
        engine::setPlatform(engine::Platform::Windows);
        engine::native::useDesktop();
        LevelEndTest::TearDown();
    }
    // The retry dialog of a level lost, as level `level`.
    std::shared_ptr<RetryDlg> open(int level) {
        // The dialog is shown directly and no loss is played, so the offer for more moves does not
        // come first.
        enterLevel(noKittenLevel(1), level);
        hud()->showRetryDlg();
        wait(0.5);
        return hud()->retryDlg;
    }
};

TEST_F(RetryDialog, ATrayOpensByItsUnlockAndABoosterIsTakenInMemoryUntilRetry) {
    // Writes the stock to memory and to the store alike. Both start at 2, and the checks below can
    // tell which of them a click has changed.
    UserData.saveInt("Add5Ball", "Add5Ball", 2);
    // Level 20 lies between the two unlocks: above 19 for the first tray, not yet above 22 for the
    // second.
    auto retry = open(20);
    EXPECT_TRUE(retry->tray(1).open) << "Add5Ball opens after level 19";
    EXPECT_FALSE(retry->tray(2).open) << "RandomFillOneSkill only after level 22";
    EXPECT_TRUE(shown(retry, "BtnRetryBig")) << "no video on this platform";
    retry->startBoosterBtnClicked(1);
    EXPECT_TRUE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(UserData.integer("Add5Ball"), 1);
    EXPECT_EQ(GameSaver::readInt("Add5Ball").value_or(-1), 2) << "the store keeps it until Retry";
    // A second click on the same tray undoes the first. Memory goes 2, 1, 2 and then 1 again with
    // the third click, while the store stays at 2 until the retry button writes the 1.
    retry->startBoosterBtnClicked(1);
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(UserData.integer("Add5Ball"), 2);
    retry->startBoosterBtnClicked(1);
    const long long lives = UserData.integer("Life");
    ASSERT_GT(lives, 0);
    // The new level's root has the same name, "GameScene", as the one being left. Keeping the old
    // pointer is what lets the wait below tell them apart.
    auto lost = rootLayer();
    tapControl(retry, "BtnRetryBig");
    EXPECT_TRUE(GlobalData.get("IsRetry").isTrue());
    EXPECT_EQ(GameSaver::readInt("Add5Ball").value_or(-1), 1) << "Retry spends it";
    ASSERT_TRUE(stepUntil([&] { return rootLayer() && rootLayer() != lost && rootLayer()->name == "GameScene"; }, 60));
    step(2);
    EXPECT_EQ(UserData.integer("Life"), lives - 1);
}

TEST_F(RetryDialog, WithoutLivesRetryAndCloseLeadToTheMapAndGiveTheBoosterBack) {
    // Both buttons must behave alike when no life is left, so everything they change is set again
    // at the start of each round.
    for (const char* button : {"BtnRetryBig", "BtnClose"}) {
        UserData.saveInt("Add5Ball", "Add5Ball", 2);
        auto retry = open(20);
        GlobalData["IsRetry"] = false;
        // The lives are emptied only once the level is open, so just the way out meets the empty
        // stock.
        UserData.saveInt("Life", "Life", 0);
        gOpenDlg.clear();
        retry->startBoosterBtnClicked(1);
        tapControl(retry, button);
        EXPECT_EQ(GlobalData.get("GameStatus").text(""), "GameQuit") << button;
        EXPECT_EQ(gOpenDlg, "BuyLifeDlg") << button;
        EXPECT_FALSE(GlobalData.get("IsRetry").isTrue()) << button;
        // The selection had lowered the stock in memory from 2 to 1. Leaving without a retry gives
        // the 1 back.
        EXPECT_EQ(UserData.integer("Add5Ball"), 2) << button;
        EXPECT_TRUE(stepUntilScene("WorldScene")) << button;
    }
    EXPECT_TRUE(GlobalData.get("ShowCrossPromotionDialog").isTrue());
}

TEST_F(RetryDialog, ABoosterAVideoGaveIsNotAddedBackToTheStock) {
    // The desktop platform offers no video, so the test runs as Android. The simulated native side
    // answers that a video is loaded and calls back two frames after it is shown.
    engine::setPlatform(engine::Platform::Android);
    engine::native::useSimulated(
        nlohmann::json{{"calls",
                        {{"ADManager.IsRewardVideoLoaded", {{"result", true}}},
                         {"ADManager.ShowRewardVideo", {{"callbacks", {{{"afterFrames", 2}}}}}}}}});
    // Level 30 is past the unlocks of both trays, and no video booster has been taken today, so a
    // tray can be offered for a video.
    UserData.saveInt("Level", "Level", 30);
    UserData.saveInt("VideoRewardBoosterToday", "VideoRewardBoosterToday", 0);
    UserData.saveInt("Add5Ball", "Add5Ball", 2);
    UserData.saveInt("RandomFillOneSkill", "RandomFillOneSkill", 2);
    auto retry = open(30);
    ASSERT_NE(retry->videoTray(), 0);
    EXPECT_TRUE(shown(retry, "BtnWatchAd"));
    // The dialog chooses the tray, so its booster is asked for and not assumed. Both stocks are 2,
    // which makes the checks below hold for either choice.
    const std::string id = retry->tray(retry->videoTray()).id;
    retry->watchAdBtnClicked();
    wait(1);
    EXPECT_TRUE(UserData.on(id + "Selected")) << "the video chose it";
    EXPECT_EQ(UserData.integer(id), 2) << "without taking it from the stock";
    EXPECT_EQ(VideoRewardBoostersToday(), 1);
    tapControl(retry, "BtnClose");
    // A selection made by a click is returned to the stock on leaving. One made by the video never
    // lowered it, so returning it too would turn 2 into 3.
    EXPECT_EQ(UserData.integer(id), 2) << "leaving gives nothing back that was never taken";
}

}  // namespace
