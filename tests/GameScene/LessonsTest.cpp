// The lesson phase of a level start: the picture and text lessons of the
// configured levels with their arrow and hand, the start boosters and
// streak rewards flying in one every 0.6 s, the input gates through it, and
// the offer of bubbles for a video.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/PurchaseDlg.h"
#include "BoardRulesFixture.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "GameScene/WatchVideoDlg.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"
#include "WorldScene/AchievementBoard.h"
#include "engine/audio/Audio.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Platform.h"
#include "engine/sys/Random.h"
#include "engine/ui/Text.h"

namespace boardtest {
namespace {

// Heard as an item leaves the dispenser, so its recorded plays give the departure times.
const std::string kStartItemSound = "Music/BeforeInGame.mp3";

// Enters a level, steps it until `doTeachDone` is set, then looks at what the lesson phase left
// behind: items queued in `startBoosterQueue`, the number still to be delivered in
// `processingStartBoosterCount`, and whether input is locked. Choices and rewards must be set
// before the level is entered, because the phase reads and clears them. The tests work with the
// real dialogs of the HUD, calling their button handlers directly.
class LessonPhase : public WithGameTables {
protected:
    // The simulated native calls, the platform and the clock are shared by the whole process, so a
    // value set by one test would carry over into the next without this.
    void TearDown() override {
        engine::native::reset();
        engine::resetPlatformFacts();
        engine::clock::useRealTime();
        WithGameTables::TearDown();
    }

    // A test level without lessons, as level 9001.
    void enterPlainLevel(const nlohmann::json& changes = nlohmann::json::object()) {
        auto level = testsupport::playableLevel();
        // A merge patch replaces arrays whole and leaves unnamed keys alone, so a changed `Skill`
        // list must give all four entries.
        level.merge_patch(changes);
        enterLevel(level);
    }
    // Steps until the lesson phase has begun; the frame it began in.
    int untilLessonPhase(int maxFrames = 900) {
        // Looks before it steps, so a phase that has already begun costs no frame. On a timeout
        // the failure is recorded but the test goes on; 900 frames are 15 seconds.
        for (int f = 0; f < maxFrames; ++f) {
            if (g.doTeachDone) return frame;
            step();
            ++frame;
        }
        ADD_FAILURE() << "the lesson phase never began";
        return frame;
    }
    void run1(double seconds) {
        // The added half rounds to the nearest frame, so a product that falls just short of a
        // whole number in floating point does not lose one: 2.5 seconds give 150 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            step();
            ++frame;
        }
    }
    // The whole of the board, the back key, boosters and skills are open.
    bool inputOpen() {
        auto layer = levelLayer();
        // All four must hold: touch on, no lesson running, a level layer present, and its back key
        // on. The layer is tested before it is read, so without a level the answer is false.
        return g.isTouchEnabled() && !g.teaching && layer && layer->keyboard_enabled;
    }
    // Chooses a start booster as the level-entry dialog does: the stock
    // goes down in memory and the choice is set.
    void choose(const std::string& booster, int stock) {
        // The full stock is saved first and memory is lowered after it. With a stock of 3 the
        // store keeps 3 and memory holds 2, which lets the tests of a returned booster check both
        // places.
        UserData.saveInt(booster, booster, stock, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        UserData[booster] = stock - 1;
        UserData[booster + "Selected"] = true;
    }
    std::shared_ptr<GameSceneUI> hud() const { return boardtest::levelHud(); }
    // Counts the frames stepped by `untilLessonPhase` and `run1`. A test that calls `step()`
    // itself must add to it if it measures time.
    int frame = 0;
};

TEST_F(LessonPhase, WithoutALessonTheItemsFlyInOneEveryFractionOfASecondAndInputOpensAfterTheLast) {
    choose("Add5Ball", 3);
    GlobalData["StreakRewardType"] = 2;
    enterPlainLevel();
    const int begun = untilLessonPhase();
    EXPECT_FALSE(g.teaching);
    EXPECT_FALSE(inputOpen()) << "locked while the items fly in";
    EXPECT_EQ(g.processingStartBoosterCount, 3);
    // Emptied through a copy, since the level's own queue still has to feed the dispenser in the
    // second half of the test.
    Queue<std::string> queue = g.startBoosterQueue;
    std::vector<std::string> items;
    while (!queue.isEmpty()) items.push_back(*queue.deQueue());
    EXPECT_EQ(items, (std::vector<std::string>{"Add5Ball", "ColorBall", "Add2Ball"}));
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(g.booster_usage[10], 1);
    EXPECT_EQ(UserData.integer("RewardedStreak"), 2);

    auto& audio = engine::Audio::instance();
    // Drops the sounds of the level start, so that what follows counts departures from here on.
    audio.clearRecordedCalls();
    std::vector<int> leftAt;
    int openedAt = -1;
    for (int f = 0; f < 240; ++f) {
        step();
        ++frame;
        for (const auto& c : audio.recordedCalls())
            if (c.op == "playEffect" && c.path == kStartItemSound) leftAt.push_back(frame - begun);
        // Cleared after every frame, so a sound is noted once, with the frame it was played in.
        audio.clearRecordedCalls();
        if (openedAt < 0 && inputOpen()) openedAt = frame - begun;
    }
    ASSERT_EQ(leftAt.size(), 3u);
    // One departure every 0.6 s at 60 frames a second: frames 36, 72 and 108 after the phase
    // began, give or take one.
    EXPECT_NEAR(leftAt[0], 36, 1);
    EXPECT_NEAR(leftAt[1], 72, 1);
    EXPECT_NEAR(leftAt[2], 108, 1);
    EXPECT_GT(openedAt, leftAt[2]) << "input opens when the last item has arrived";
    // Five bubbles from the chosen booster and two from the streak reward; the rainbow adds none.
    EXPECT_EQ(g.ballNum, 30 + 7);
    EXPECT_TRUE(g.colorBallUsed) << "the streak's rainbow is on the ready bubble";
    EXPECT_FALSE(g.startBoosterScheduler) << "the dispenser stopped with its queue empty";
}

// With a count of 0 there is no last arrival to open input, so the phase has to open it in the
// frame it begins.
TEST_F(LessonPhase, WithNothingToHandOutInputOpensAtOnce) {
    enterPlainLevel();
    untilLessonPhase();
    EXPECT_TRUE(inputOpen());
    EXPECT_EQ(g.processingStartBoosterCount, 0);
}

TEST_F(LessonPhase, TheDispenserEndsWithTheLevel) {
    choose("Add5Ball", 2);
    GlobalData["StreakRewardType"] = 3;
    enterPlainLevel();
    untilLessonPhase();
    ASSERT_TRUE(g.startBoosterScheduler);
    // Copied out now, so that the timer can still be looked up by its id after the level has gone.
    const auto timer = *g.startBoosterScheduler;
    // The player leaves while the items are on their way.
    run(engine::Scene::create());
    // Longer than the items would need at one every 0.6 s, so a dispenser still running would show
    // in the bubble count.
    run1(4);
    EXPECT_FALSE(engine::Director::instance().getScheduler().isScheduled(timer));
    EXPECT_EQ(g.ballNum, 30) << "nothing is delivered to a level that is gone";
}

TEST_F(LessonPhase, AStreaksRainbowLeavesALoadedSkillAlone) {
    GlobalData["StreakRewardType"] = 1;
    enterPlainLevel();
    untilLessonPhase();
    // Loaded before the first item leaves at 0.6 s, so the rainbow finds a skill in the launcher
    // when it arrives.
    g.changeShootBubbleToSkillBubble(401);
    run1(2.5);
    EXPECT_EQ(g.readyBubble->type, BubbleType::SKILL_BUBBLE);
    EXPECT_FALSE(g.colorBallUsed);
    // The count must fall even though the rainbow is not applied; otherwise the level would stay
    // locked.
    EXPECT_TRUE(inputOpen()) << "the reward still counts as delivered";
}

TEST_F(LessonPhase, TheLessonPhaseBeginsOnce) {
    GlobalData["StreakRewardType"] = 1;
    enterPlainLevel();
    untilLessonPhase();
    // A second call by hand. Were it to run through again, the single rainbow would be queued and
    // counted twice.
    g.doTeach();
    EXPECT_EQ(g.processingStartBoosterCount, 1);
    EXPECT_EQ(g.startBoosterQueue.size(), 1);
}

TEST_F(LessonPhase, ATapOnTheGoalBannerTakesItAwayAndBeginsTheLessonPhaseOnceWithoutAiming) {
    GlobalData["StreakRewardType"] = 1;  // the lesson phase queues one rainbow
    enterPlainLevel();
    run1(1);
    auto banner = hud()->targetDlg;
    ASSERT_TRUE(banner && banner->isVisible());
    ASSERT_TRUE(g.statusShowGameGoal);
    // Well above the launcher, where a touch would start aiming if no banner were up.
    const engine::Vec2 at = onScreen(g.readyBubblePos + engine::Vec2{0, 300});
    touch(Phase::Began, at);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(g.statusShowGameGoal);
    EXPECT_TRUE(g.doTeachDone);
    EXPECT_EQ(g.processingStartBoosterCount, 1);
    EXPECT_FALSE(g.guideLineOk) << "the finger that took the banner away does not aim";
    step();
    touch(Phase::Ended, at);
    EXPECT_FALSE(g.bubbleShot);
    // Time enough for the rainbow to arrive and for any steps left of the banner to bring it back
    // into view.
    run1(4);
    EXPECT_FALSE(banner->isVisible()) << "the rest of the banner's steps are gone";
    EXPECT_EQ(g.processingStartBoosterCount, 0);
    EXPECT_TRUE(inputOpen());

    // A tap in the moment after the banner began the lesson phase itself
    // (with input open, nothing to hand out) only ends the banner's steps
    // and does not aim.
    GlobalData["StreakRewardType"] = 0;
    enterPlainLevel();
    // Stops in the frame the phase began by itself, while the banner's state is still set; the
    // touch has to come in that short gap.
    untilLessonPhase();
    ASSERT_TRUE(g.statusShowGameGoal);
    ASSERT_TRUE(inputOpen());
    touch(Phase::Began, at);
    EXPECT_FALSE(g.statusShowGameGoal);
    EXPECT_FALSE(g.guideLineOk);
    step();
    touch(Phase::Ended, at);
    EXPECT_FALSE(g.bubbleShot);
}

// Two fills, one from the booster and one from the third streak reward, meet exactly two bottles.
// If both chose the same one, the other would stay empty. Eight clock times give eight different
// runs of draws.
TEST_F(LessonPhase, TheTwoRandomSkillFillsGoToDifferentBottles) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine::clock::set(1773144000 + static_cast<double>(seed));
        // Chosen again in each round, as the lesson phase clears the choice.
        choose("RandomFillOneSkill", 2);
        GlobalData["StreakRewardType"] = 3;
        enterPlainLevel({{"Skill", {1, 0, 1, 0}}, {"SkillChargeNum", {20, 0, 20, 0}}});
        untilLessonPhase();
        run1(4);
        const auto& bottles = g.skillBottles;
        EXPECT_TRUE(bottles[0].charged && bottles[2].charged) << "seed " << seed;
        // Two bottles were filled but the count is 1: the streak's fill is not a use of the
        // player's booster.
        EXPECT_EQ(g.booster_usage[11], 1);
        EXPECT_TRUE(inputOpen());
    }
}

TEST_F(LessonPhase, RandomSkillItemsOnALevelWithoutSkillsNeitherLockInputNorTakeTheBooster) {
    choose("RandomFillOneSkill", 2);
    GlobalData["StreakRewardType"] = 3;
    enterPlainLevel({{"Skill", {0, 0, 0, 0}}});
    untilLessonPhase();
    // The third streak reward brings a rainbow, four bubbles and a skill fill. Neither that fill
    // nor the booster's is queued here, which leaves 2; counting them would keep input locked,
    // waiting for items that do not arrive.
    EXPECT_EQ(g.processingStartBoosterCount, 2) << "the streak's rainbow and four bubbles";
    run1(3);
    EXPECT_TRUE(inputOpen());
    EXPECT_EQ(g.ballNum, 34);
    // The chosen booster goes back to the stock, as a text lesson gives it
    // back: the next entry dialog's fresh choice loses nothing.
    EXPECT_FALSE(UserData.on("RandomFillOneSkillSelected"));
    EXPECT_EQ(UserData.integer("RandomFillOneSkill"), 2) << "the stock the choice took is back";
    // Flushed first, so that the read below sees what reached the store and not a write still
    // pending.
    engine::KeyValueStore::instance().flush();
    EXPECT_EQ(GameSaver::readInt("RandomFillOneSkill"), 2) << "and saved";
    EXPECT_EQ(g.booster_usage[11], 0) << "not counted as used";
}

TEST_F(LessonPhase, OnLevel23TheRandomSkillFillsTheWindBottleWhenTheLevelHasOne) {
    enterPlainLevel({{"Skill", {1, 1, 1, 1}}, {"SkillChargeNum", {9, 9, 9, 9}}});
    untilLessonPhase();
    // Changed after the start, so the level keeps its test layout and lessons while the item is
    // created as on level 23.
    g.level = 23;
    // Repeated, because a single random draw could land on 4 by luck.
    for (int i = 0; i < 6; ++i) {
        g.createStartBooster("StartBoosterRandomFillOneSkill");
        EXPECT_EQ(g.startBoosterRandomSkillColor, 4);
    }
    // Without 4 in the list the special case must give way, and the draw stays within the level's
    // own skills.
    g.skillList = {1, 3};
    for (int i = 0; i < 6; ++i) {
        g.createStartBooster("StartBoosterRandomFillOneSkill");
        EXPECT_TRUE(g.startBoosterRandomSkillColor == 1 || g.startBoosterRandomSkillColor == 3)
            << "a level without wind keeps its own skills";
    }
}

// Items are held back until the picture is closed with OK, then fly in without locking the board,
// unlike on a level with no lesson.
TEST_F(LessonPhase, APictureLessonWithoutTextLetsItsItemsFlyInWithInputOpen) {
    choose("Add5Ball", 2);
    enterGameLevel(3);
    untilLessonPhase();
    auto dlg = hud()->teachDlg;
    ASSERT_TRUE(dlg && dlg->pictureShowing());
    EXPECT_EQ(hud()->dlgNest, 1);
    EXPECT_TRUE(hud()->maskLayer) << "the picture lesson dims the level";
    EXPECT_EQ(g.processingStartBoosterCount, 0) << "nothing flies before OK";
    // A configured level has its own bubble count, so the gain is measured from here instead of
    // from 30.
    const int balls = g.ballNum;
    dlg->graphTeachOkBtnClicked();
    EXPECT_FALSE(dlg->pictureShowing());
    EXPECT_EQ(hud()->dlgNest, 0);
    EXPECT_FALSE(hud()->maskLayer);
    EXPECT_TRUE(inputOpen()) << "open while the items fly in";
    run1(2);
    EXPECT_EQ(g.ballNum, balls + 5);
}

TEST_F(LessonPhase, ALevelWhoseLessonIsTextGivesTheChosenStartBoostersBack) {
    // Level 25: a picture, then the text lesson at the egg's button.
    choose("Add5Ball", 3);
    enterGameLevel(25);
    untilLessonPhase();
    // Taken before OK, so a booster that flew in during the following 3 seconds would show as 5
    // more.
    const int balls = g.ballNum;
    hud()->teachDlg->graphTeachOkBtnClicked();
    EXPECT_TRUE(g.teaching && g.teachText);
    EXPECT_TRUE(hud()->teachDlg->textShowing());
    run1(3);
    EXPECT_EQ(g.ballNum, balls) << "no bubbles are added in this level";
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(UserData.integer("Add5Ball"), 3) << "the stock the choice took is back";
    engine::KeyValueStore::instance().flush();
    EXPECT_EQ(GameSaver::readInt("Add5Ball"), 3) << "and saved";
}

TEST_F(LessonPhase, Level7PointsAtTheFirstBottleAndLeavesOnlyTheBottlesOn) {
    enterGameLevel(7);
    untilLessonPhase();
    EXPECT_TRUE(g.teaching && g.teachText);
    ASSERT_TRUE(g.arrow);
    EXPECT_TRUE(g.arrow->isVisible());
    EXPECT_FLOAT_EQ(g.arrow->getRotation(), -90) << "pointing left";
    // Left of its place by up to its 30-unit bob.
    const engine::Vec2 place = hud()->bottlePosition(1) + engine::Vec2{120, -20};
    // The bob moves the arrow from its place to 30 units left of it. The middle of that range is
    // 15 to the left, and 15.5 to either side covers it with half a unit to spare; the height does
    // not change.
    EXPECT_NEAR(g.arrow->getPosition().x, place.x - 15, 15.5);
    EXPECT_FLOAT_EQ(g.arrow->getPosition().y, place.y);
    EXPECT_FALSE(g.isTouchEnabled()) << "the board is locked";
    EXPECT_FALSE(levelLayer()->keyboard_enabled);
    ASSERT_TRUE(hud()->teachDlg && hud()->teachDlg->textShowing());
    // A tap on the bottle ends the lesson and offers the free Fire charge;
    // once it is taken every control is back.
    hud()->skillBtnClicked(1);
    EXPECT_FALSE(g.teaching || g.teachText);
    EXPECT_FALSE(hud()->teachDlg->textShowing());
    EXPECT_FALSE(g.arrow->isVisible());
    ASSERT_TRUE(hud()->buyBoosterDlg && hud()->buyBoosterDlg->isOpen());
    EXPECT_TRUE(hud()->buyBoosterDlg->isFree());
    // Gives the dialog time to come in before its button is used; the wait after the click does
    // the same for the purchase's success panel.
    wait(0.6);
    hud()->buyBoosterDlg->btnBuyClicked();
    wait(0.6);
    ASSERT_TRUE(hud()->purchaseDlg && hud()->purchaseDlg->successPanel());
    // The success panel has to be closed as well before the controls are expected back.
    hud()->purchaseDlg->successPanel()->closeClicked();
    wait(0.3);
    EXPECT_TRUE(g.skillBottles[0].charged);
    EXPECT_TRUE(inputOpen());
}

TEST_F(LessonPhase, Level1ShowsTheHandInsteadOfTheTextAndTheNextTouchEndsIt) {
    enterGameLevel(1);
    untilLessonPhase();
    run1(0.5);  // the goal banner's last step
    hud()->teachDlg->graphTeachOkBtnClicked();
    ASSERT_TRUE(hud()->teachOpHand);
    EXPECT_TRUE(hud()->teachOpHand->isVisible());
    EXPECT_FALSE(hud()->teachDlg->textShowing()) << "no text panel on level 1";
    EXPECT_FALSE(levelLayer()->keyboard_enabled);
    // The text step is running even though no panel shows it, and the flag is what the next touch
    // ends.
    EXPECT_TRUE(g.teachText);
    // Any place will do: the point is not on the hand or on a button the lesson names.
    touch(Phase::Began, onScreen({360, 700}));
    touch(Phase::Ended, onScreen({360, 700}));
    EXPECT_FALSE(g.teaching || g.teachText);
    EXPECT_FALSE(hud()->teachOpHand->isVisible());
    EXPECT_TRUE(inputOpen());
}

TEST_F(LessonPhase, Level6PointsUpAtItsLessonBubble) {
    enterGameLevel(6);
    // Given 1200 frames, 20 seconds, in place of the usual 15.
    untilLessonPhase(1200);
    hud()->teachDlg->graphTeachOkBtnClicked();
    ASSERT_TRUE(g.arrow && g.arrow->isVisible());
    const engine::Vec2 bubble = g.getBubblePos(27, 8);
    // The arrow stands 50 units below the bubble. Rotation 0 points up, as -90 pointed left on
    // level 7.
    EXPECT_EQ(g.arrow->getPosition(), (bubble + engine::Vec2{0, -50}));
    EXPECT_FLOAT_EQ(g.arrow->getRotation(), 0);
    EXPECT_EQ(g.getTeachBubblePos(), bubble);
    EXPECT_TRUE(hud()->teachDlg->textShowing());
    // The lesson mask's spotlight stands on the bubble the rules named.
    ASSERT_TRUE(hud()->clip && hud()->clip->getStencil());
    EXPECT_EQ(hud()->clip->getStencil()->getPosition(), bubble);
}

TEST_F(LessonPhase, TheRetryVideoOfferOpensOnlyWithAReadyVideoAndNothingChosen) {
    struct Case {
        const char* name;
        engine::Platform platform;
        bool videoReady, chosen, retry;
        long long level;
        bool opens;  // with a draw of 1
    };
    // The first row meets every condition. The next four each spoil one of them, so an offer there
    // names the check that failed; the desktop row has neither the platform nor a video.
    const Case cases[] = {
        {"a retry with a ready video", engine::Platform::Android, true, false, true, 18, true},
        {"no video ready", engine::Platform::Android, false, false, true, 18, false},
        {"a start booster chosen", engine::Platform::Android, true, true, true, 18, false},
        {"entered from the map", engine::Platform::Android, true, false, false, 18, false},
        {"below the video's level", engine::Platform::Android, true, false, true, 17, false},
        {"the desktop has no video", engine::Platform::Windows, false, false, true, 18, false},
    };
    for (const Case& c : cases) {
        int opened = 0;
        // One start in three makes about 10 offers in 30, so the bounds of more than 3 and fewer
        // than 20 leave room for chance without accepting an offer on every start.
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            engine::setPlatform(c.platform);
            if (c.platform == engine::Platform::Windows) engine::native::useDesktop();
            else
                engine::native::useSimulated(
                    {{"calls", {{"ADManager.IsRewardVideoLoaded", {{"result", c.videoReady}}},
                                {"ADManager.IsUnityAdAvailable", {{"result", false}}},
                                {"ADManager.isFacebookAdAvailable", {{"result", false}}}}}});
            UserData["Level"] = c.level;
            GlobalData["IsRetry"] = c.retry;
            // Set anew for every start, since the start before it has used up the choice.
            if (c.chosen) choose("Add5Ball", 2);
            // The level start seeds the draws from the clock's seconds.
            engine::clock::set(1773144000 + static_cast<double>(seed));
            enterPlainLevel();
            untilLessonPhase();
            auto dlg = hud()->watchVideoDlg;
            if (dlg && dlg->isOpen()) {
                ++opened;
                // Closed before the next start, and the nesting count must return to 0 with it.
                dlg->closeWatchVideoBtnClicked();
                EXPECT_EQ(hud()->dlgNest, 0);
            }
            EXPECT_FALSE(GlobalData.get("IsRetry").isTrue()) << "cleared by the lesson phase";
        }
        if (c.opens) {
            EXPECT_GT(opened, 3) << c.name;
            EXPECT_LT(opened, 20) << c.name << ": about one start in three";
        } else {
            EXPECT_EQ(opened, 0) << c.name;
        }
    }
}

TEST_F(LessonPhase, OnA4To3FrameThePictureLessonGrowsAboutTheCentreAndTheTextStripDrops) {
    startBoard({1536, 2048});
    gTeachConfig = TeachConfig::create();
    enterGameLevel(3);
    untilLessonPhase();
    auto dlg = hud()->teachDlg;
    ASSERT_TRUE(dlg);
    EXPECT_NEAR(dlg->graphTeachDlg->getScale(), 1.15, 1e-4);
    // The negative offsets belong to the 1.15 scale: they move the enlarged picture back left and
    // down so that it spreads evenly about the middle.
    EXPECT_NEAR(dlg->graphTeachDlg->getPositionX(), -50, 0.01);
    EXPECT_NEAR(dlg->graphTeachDlg->getPositionY(), -100, 0.01);
    EXPECT_FLOAT_EQ(dlg->textTeachDlg->getPositionY(), -80);
}

TEST_F(LessonPhase, OnA19And5To9FrameTheLevelsBannerSlidesFurther) {
    startBoard({1080, 2340});
    enterPlainLevel();
    hud()->showAchievementBoard(true);
    ASSERT_TRUE(hud()->achievementBoard);
    // Read as soon as the banner is asked for, with no frame stepped, so this checks the planned
    // distance and not a movement.
    EXPECT_NEAR(hud()->achievementBoard->slideDistance(), 204 + 80 + 280, 0.5);
}

TEST_F(LessonPhase, TheVideoOfferGivesMoreBubblesTheMoreAreLeft) {
    enterPlainLevel();
    untilLessonPhase();
    // Pairs on both sides of each step: up to 20 left gives 1, 21 to 40 gives 2, and from 41 on it
    // stays at 3.
    for (auto [left, n] : {std::pair{1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {90, 3}}) {
        g.ballNum = left;
        hud()->showWatchVideoDlg(GameLogicObject::videoRewardBubbles(left));
        auto dlg = hud()->watchVideoDlg;
        auto label = [&](const char* name) {
            auto t = std::dynamic_pointer_cast<engine::ui::Text>(UILoader::seekNodeByName(dlg->layout(), name));
            // A missing label gives an empty text, so the comparison fails with a message instead
            // of a crash on a null pointer.
            return t ? t->getString() : std::string();
        };
        EXPECT_EQ(label("BubbleNum"), "+" + std::to_string(n)) << left << " left";
        EXPECT_EQ(label("Info"), gLanguage["WatchVideo1"] + " " + std::to_string(n) + " " + gLanguage["WatchVideo2"]);
        EXPECT_EQ(hud()->dlgNest, 1);
        dlg->closeWatchVideoBtnClicked();
        EXPECT_EQ(hud()->dlgNest, 0);
        EXPECT_FALSE(hud()->maskLayer);
    }
}

}  // namespace
}  // namespace boardtest
