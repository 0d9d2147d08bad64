// The prize wheel on the map: the desktop, paid and video spins, the
// allowance, the recorded prize, the automatic opening after level 1; the
// wheel's pictures; and a stop between a spin's result and its last sprite.
#include <filesystem>

#include "Common/Action.h"
#include "Common/GameSaver.h"
#include "Common/LotteryManager.h"
#include "LoadingScene/LoadingSteps.h"
#include "KilledChild.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "Widgets/InfoDlg.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/LotteryDialog.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Random.h"
#include "engine/ui/Text.h"

namespace {

using nlohmann::json;

// The reward arrives two frames after the video is shown. json::array makes the callbacks a list
// even though it holds a single entry.
json videoReady(bool ready) {
    return {{"ADManager.IsRewardVideoLoaded", {{"result", ready}}},
            {"ADManager.ShowRewardVideo", {{"callbacks", json::array({{{"afterFrames", 2}}})}}}};
}

class LotteryDialogTest : public testsupport::MapTest {
protected:
    // A test for another platform calls asPlatform before this, so that the map is entered under
    // it. With the default, levels 1 to 3 are passed and level 4 is current.
    void openMap(int passed = 3) {
        passLevels(passed);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(0.5);
    }
    // Sets the wheel that the lookups below go through, so it has to run before them, and again
    // after a new scene is entered. A failed ASSERT in here ends this helper but not the test that
    // called it.
    void openWheel() {
        host()->showLotteryDlg();
        wait(0.6);
        wheel = host()->lotteryDialog;
        ASSERT_TRUE(wheel && wheel->isOpen());
    }
    std::shared_ptr<engine::Node> control(const std::string& name) const {
        return UILoader::seekNodeByName(wheel->layout(), name);
    }
    std::shared_ptr<engine::ui::Widget> widget(const std::string& name) const {
        return std::dynamic_pointer_cast<engine::ui::Widget>(control(name));
    }
    // A control that is not found counts as hidden.
    bool shown(const std::string& name) const {
        auto n = control(name);
        return n && n->isVisible();
    }
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(control(name));
        return t ? t->getString() : "";
    }
    // Until the wheel has stopped and shows its prize.
    void waitForPrize() {
        // The limit of 600 frames turns a wheel that never stops into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 600 && !shown("ReceiveGiftPanel"); ++i) step(1);
        ASSERT_TRUE(shown("ReceiveGiftPanel"));
    }
    // Claims and waits until the prize has landed and the wheel is offered again.
    void claimAndLand() {
        // A test may have claimed already, as the desktop spin does. The second call then comes
        // while sprites are flying, and the totals checked afterwards show that it grants nothing
        // twice.
        wheel->receiveGiftBtnCallback();
        // Both conditions are needed: the last sprite has to land and the panel has to close
        // before the wheel's next state can be read. Reaching the limit is not reported here, so
        // it shows in the caller's own checks.
        for (int i = 0; i < 600 && (wheel->flying() > 0 || shown("ReceiveGiftPanel")); ++i) step(1);
        wait(0.1);
    }
    std::string hudText(const std::shared_ptr<engine::Node>& n) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
        return t ? t->getString() : "";
    }
    std::shared_ptr<LotteryDialog> wheel;
};

TEST_F(LotteryDialogTest, ADesktopSpinTurnsToItsSegmentRecordsThePrizeAndGrantsItWhenItLands) {
    openMap();
    UserData.saveInt("Gold", "Gold", 20);
    openWheel();
    EXPECT_EQ(text("Title"), gLanguage["Spinner"]);
    EXPECT_EQ(text("Gift2Num"), "x1");
    EXPECT_EQ(text("Gift1Num"), "5");
    EXPECT_EQ(host()->topNode->getLocalZOrder(), 1001) << "the counters stay in sight";
    tap(control("StartBtn"));
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::ColdDown);
    EXPECT_FALSE(widget("CloseBtn")->isTouchEnabled());
    EXPECT_FALSE(shown("SpinByGemBtn"));
    const int prize = wheel->prizeIndex();
    // The prize is known as soon as the spin starts, and the turning just leads to it. That is why
    // it can be recorded before the wheel stops.
    ASSERT_GE(prize, 1);
    ASSERT_TRUE(LotteryManager::RecordedPrize()) << "recorded the moment it is drawn";
    EXPECT_EQ(LotteryManager::RecordedPrize()->index, prize);
    waitForPrize();
    const double rotation = control("RotatePanel")->getRotation();
    // The wheel makes three full turns, 3 x 360 = 1080 degrees, and then goes on to the angle of
    // the drawn segment.
    EXPECT_NEAR(rotation, 1080 + LotteryManager::targetAngle(prize), 0.01);
    EXPECT_TRUE(shown("EarnLabel"));
    EXPECT_FALSE(shown("Hints"));
    const LotteryPrize p = LotteryManager::prizeOf(prize);
    wheel->receiveGiftBtnCallback();
    // A prize of unlimited life flies as a single sprite, while diamonds fly one sprite each: a
    // prize of 5 diamonds gives 5.
    EXPECT_EQ(wheel->flying(), p.lives ? 1 : p.num);
    wait(0.5);
    EXPECT_EQ(UserData.integer("Gold"), 20) << "nothing granted while the sprites fly";
    claimAndLand();
    if (p.lives) {
        EXPECT_TRUE(UserData.on("UnlimitedLife"));
        // The stored length is 60 times the prize's number, so a number of 10 would be kept as
        // 600.
        EXPECT_EQ(UserData.num("UnlimitedLifeTM"), 60.0 * p.num);
    } else {
        EXPECT_EQ(UserData.integer("Gold"), 20 + p.num);
        EXPECT_EQ(hudText(host()->diamondNumLabel), std::to_string(20 + p.num));
    }
    EXPECT_FALSE(LotteryManager::RecordedPrize());
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::WatchAd);
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 0) << "desktop spins are not counted";
    EXPECT_TRUE(widget("CloseBtn")->isTouchEnabled());
    EXPECT_TRUE(shown("StartBtn"));
    wheel->closeBtnCallback();
    wait(0.6);
    EXPECT_EQ(host()->dlgNest, 0);
    // The counters were raised to 1001 above the open wheel and have to return to their normal
    // order on closing.
    EXPECT_EQ(host()->topNode->getLocalZOrder(), 1);
}

TEST_F(LotteryDialogTest, ThePaidSpinCostsTwoDiamondsFlushedWithItsPrizeAndKeepsAWaitingVideoSpin) {
    asPlatform(engine::Platform::Android, videoReady(true));
    openMap();
    UserData.saveInt("Gold", "Gold", 5);
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 0);
    openWheel();
    // This callback does two jobs. In the WatchAd state it shows the video, whose reward moves the
    // wheel to Spin; called again in Spin, as further down, it turns the wheel.
    wheel->watchVideoBtnCallback();
    wait(0.2);
    ASSERT_EQ(wheel->lotteryState, LotteryDialog::Spin);
    EXPECT_TRUE(shown("SpinBtn"));
    EXPECT_EQ(text("SpinText"), gLanguage["Spin"]);
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 1);
    // The paid spin is taken while the video's spin is still waiting. It must use up the diamonds,
    // 5 - 2 = 3, and leave the other spin alone.
    wheel->OnSpinByGemBtn();
    EXPECT_EQ(UserData.integer("Gold"), 3);
    // What a stop now would leave: the diamonds paid and the prize recorded.
    engine::KeyValueStore::instance().reset();
    engine::KeyValueStore::instance().open(dataDir.path() + "/" + engine::KeyValueStore::fileName());
    // The values now come from the reopened file. Payment and prize have to be there together, or
    // a stop could take the diamonds and leave no prize to grant.
    EXPECT_EQ(GameSaver::readInt("Gold"), 3.0);
    EXPECT_EQ(GameSaver::readInt("LotteryPrize"), static_cast<double>(wheel->prizeIndex()));
    waitForPrize();
    claimAndLand();
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::Spin) << "the video's spin still waits";
    EXPECT_TRUE(shown("SpinBtn"));
    EXPECT_TRUE(widget("SpinBtn")->isEnabled());
    EXPECT_FALSE(shown("StartBtn"));
    wheel->watchVideoBtnCallback();
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::ColdDown);
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 1) << "counted once, at the reward";
    waitForPrize();
    claimAndLand();
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::WatchAd);
    // Too few diamonds: a tip, nothing spent, nothing drawn.
    UserData.saveInt("Gold", "Gold", 1);
    wheel->OnSpinByGemBtn();
    EXPECT_EQ(UserData.integer("Gold"), 1);
    EXPECT_FALSE(LotteryManager::RecordedPrize());
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::WatchAd);
}

TEST_F(LotteryDialogTest, VideoSpinsCountTowardTheAllowanceAndTheLastOneClosesTheWheel) {
    asPlatform(engine::Platform::Android, videoReady(true));
    openMap();
    // One spin is already used, so the next reward makes it two, the count at which the time
    // window is stamped.
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 1);
    openWheel();
    wheel->watchVideoBtnCallback();
    wait(0.2);
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 2);
    EXPECT_EQ(UserData.num("LotteryRewardVideoPlayTM"), std::floor(engine::clock::now()))
        << "the window starts at the second video spin";
    wheel->watchVideoBtnCallback();
    waitForPrize();
    claimAndLand();
    // Five a day less the two used leaves 3 on the map's counter.
    EXPECT_EQ(hudText(host()->numberOfLotteryChance), "3");
    // The fifth.
    UserData.saveInt("NumberOfLotteryUsedToday", "NumberOfLotteryUsedToday", 4);
    wheel->watchVideoBtnCallback();
    wait(0.2);
    wheel->watchVideoBtnCallback();
    waitForPrize();
    wheel->receiveGiftBtnCallback();
    // The map's button goes at the claim, before the sprites have landed.
    EXPECT_FALSE(host()->lotteryBtn->isVisible());
    // The wheel is awaited here instead of through claimAndLand, because this time it closes
    // without a tap.
    for (int i = 0; i < 600 && wheel->isOpen(); ++i) step(1);
    EXPECT_FALSE(wheel->isOpen()) << "closes by itself after the day's last spin";
    wait(0.6);
    EXPECT_EQ(host()->dlgNest, 0);
}

TEST_F(LotteryDialogTest, WithoutAVideoNothingIsCountedAndAWatchedSpinSurvivesReopeningInTheScene) {
    asPlatform(engine::Platform::Android, videoReady(false));
    openMap();
    openWheel();
    wheel->watchVideoBtnCallback();
    wait(0.6);
    ASSERT_TRUE(host()->infoDlg && host()->infoDlg->isOpen());
    EXPECT_EQ(UserData.integer("NumberOfLotteryUsedToday"), 0);
    EXPECT_EQ(wheel->lotteryState, LotteryDialog::WatchAd);
    host()->infoDlg->hide();
    wait(0.6);
    // A video now: watched, then the wheel closed and opened again.
    engine::native::useSimulated(json{{"calls", videoReady(true)}});
    wheel->watchVideoBtnCallback();
    wait(0.2);
    // The video has been watched but its spin not taken. That spin has to outlive the closing, or
    // the player would have used one of the day's spins for nothing.
    wheel->closeBtnCallback();
    wait(0.6);
    EXPECT_EQ(host()->dlgNest, 0);
    openWheel();
    EXPECT_TRUE(shown("SpinBtn")) << "the spin is offered at once";
    EXPECT_FALSE(shown("StartBtn"));
}

TEST_F(LotteryDialogTest, TheWheelDrawsFromItsOwnGenerator) {
    openMap();
    openWheel();
    // The seed is set twice: once to learn the first number that follows it, and once so that the
    // spin runs before that number is drawn. A spin that used the shared generator would move it
    // on and the comparison would fail.
    engine::Random::seed(99);
    const auto expected = engine::Random::next();
    engine::Random::seed(99);
    wheel->spin();
    EXPECT_EQ(engine::Random::next(), expected) << "a spin leaves the shared generator alone";
}

TEST_F(LotteryDialogTest, TheFirstPassOfLevelOneOpensTheWheelBeforeTheNextEntryWhenAVideoIsReady) {
    for (bool ready : {true, false}) {
        // The second round needs the world of a new player again, since the first one has passed
        // level 1 and opened the wheel.
        prepareWorld();
        asPlatform(engine::Platform::Android, videoReady(ready));
        arriveAfterFirstPass(1);
        host()->doLvEnter(2);
        wait(0.6);
        if (ready) {
            ASSERT_TRUE(host()->lotteryDialog && host()->lotteryDialog->isOpen());
            EXPECT_FALSE(host()->enterDlg && host()->enterDlg->isOpen());
            host()->lotteryDialog->closeBtnCallback();
            wait(0.8);
        } else {
            EXPECT_FALSE(host()->lotteryDialog);
        }
        // In both rounds the player gets to the entry of level 2: after closing the wheel when a
        // video is ready, and directly when none is.
        EXPECT_TRUE(host()->enterDlg && host()->enterDlg->isOpen()) << "then the level's entry, video " << ready;
    }
}

// --- a stop between the result and the last sprite ---------------------------------

// The child's run: the wheel open, a paid spin, then the road up to `stage`;
// it writes the prize's segment and waits to be killed.
enum class Stage { Turning, Flying, Landed };

// The stage is the test's parameter, so the three moments of the stop run as separate tests with
// the same checks.
class LotteryCrash : public LotteryDialogTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(LotteryCrash, TheNextStartHasThePrizeExactlyOnce) {
    openMap();
    UserData.saveInt("Gold", "Gold", 30);
    openWheel();
    // The lambda runs in the child, and the byte it returns comes back as child.said. The spin
    // leaves no trace in this process's memory, so the checks below depend on what the child had
    // flushed to the file.
    const auto child = testsupport::runUntilToldThenKill([&] {
        wheel->OnSpinByGemBtn();
        // Turning stops 30 frames into the spin with nothing claimed, Flying 10 frames after the
        // claim, and Landed once no sprite is left in the air.
        if (GetParam() != Stage::Turning) {
            for (int i = 0; i < 600 && !shown("ReceiveGiftPanel"); ++i) step(1);
            wheel->receiveGiftBtnCallback();
            if (GetParam() == Stage::Flying) step(10);
            else
                for (int i = 0; i < 600 && wheel->flying() > 0; ++i) step(1);
        } else {
            step(30);
        }
        return static_cast<char>(wheel->prizeIndex());
    });
    const char segment = child.said;
    ASSERT_TRUE(child.told) << "the child did not reach its stage";
    ASSERT_TRUE(child.killed);

    // The next start, from what the child flushed.
    auto& kv = engine::KeyValueStore::instance();
    // The order matters: first the store is reopened from the file, then the values in memory are
    // dropped, and then the record is loaded. Values left over from this process would otherwise
    // hide what the child saved.
    kv.reset();
    kv.open(dataDir.path() + "/" + engine::KeyValueStore::fileName());
    UserData.reset();
    PlayerRecordLoad next = loadPlayerRecord();
    ASSERT_FALSE(next.firstRun);
    const LotteryPrize prize = LotteryManager::prizeOf(segment);
    ASSERT_GE(prize.index, 1);
    if (prize.lives) {
        // The spin took 30 - 2 = 28 diamonds, and a prize of lives leaves that as it is. With a
        // prize of 5 diamonds the total has to be 33 at whichever stage the child was stopped.
        EXPECT_EQ(UserData.integer("Gold"), 28);
        EXPECT_TRUE(UserData.on("UnlimitedLife"));
        EXPECT_GE(UserData.num("UnlimitedLifeTM"), 60.0 * prize.num);
    } else {
        EXPECT_EQ(UserData.integer("Gold"), 28 + prize.num) << "segment " << prize.index;
    }
    EXPECT_FALSE(LotteryManager::RecordedPrize());
    // And a start after that grants nothing more.
    const auto gold = UserData.integer("Gold");
    // This repeats the step that follows loading. With the record cleared it must find nothing
    // more to grant, so the total stays the same.
    afterPlayerRecord();
    EXPECT_EQ(UserData.integer("Gold"), gold);
}

INSTANTIATE_TEST_SUITE_P(Stops, LotteryCrash, ::testing::Values(Stage::Turning, Stage::Flying, Stage::Landed));

// --- what the player sees ----------------------------------------------------------

class WheelScreenshots : public LotteryDialogTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Starting the scenes at the size under test undoes what the base SetUp prepared, so the world
    // is prepared once more.
    void SetUp() override {
        LotteryDialogTest::SetUp();
        startScenes(GetParam());
        prepareWorld();
    }
    std::string suffix() const {
        // The casts drop the decimals, so a frame gives a name ending such as 720x1280.
        return std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height));
    }
};

TEST_P(WheelScreenshots, BeforeMidSpinAndThePrize) {
    openMap();
    // The map's backgrounds are decoded on a worker thread in real time. Without this wait the
    // pictures could differ from run to run.
    settleLoads();
    openWheel();
    savePicture("wheel_before_" + suffix());
    wheel->OnSpinByGemBtn();
    // One second in, the wheel is still turning.
    wait(1.0);
    savePicture("wheel_midspin_" + suffix());
    waitForPrize();
    wait(0.5);
    savePicture("wheel_prize_" + suffix());
    wheel->receiveGiftBtnCallback();
    // The delay is chosen to catch the prize's sprites on their way, before they land.
    wait(0.9);
    savePicture("wheel_flying_" + suffix());
}

// The layout is pictured in a 9:16 frame and in a much taller one, where the spare height has to
// be filled.
INSTANTIATE_TEST_SUITE_P(Frames, WheelScreenshots,
                         ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}));

}  // namespace
