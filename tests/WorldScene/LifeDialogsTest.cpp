// The buy-lives dialog (its states, the refill for diamonds, the video life,
// the wheel's link, the interstitial) and the free-diamond video dialog.
#include <algorithm>

#include "Common/Ad.h"
#include "Common/LifeManager.h"
#include "Common/TimeManager.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "MaskLayer.h"
#include "WorldScene/LifeDialogs.h"
#include "engine/native/Native.h"
#include "engine/sys/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace {

using testsupport::MapTest;

// Android with a rewarded video ready (or not); the video's reward comes
// `rewardAfter` frames after it is shown.
nlohmann::json androidAds(bool videoReady, int rewardAfter = 3) {
    // Only the first of the three readiness queries follows videoReady. The other two are pinned
    // to false, so no second network can supply a video in a case that wants none. The reward
    // callback is set up whatever videoReady says.
    return {
        {"ADManager.IsRewardVideoLoaded", {{"result", videoReady}}},
        {"ADManager.IsUnityRewardVideoLoaded", {{"result", false}}},
        {"ADManager.IsFacebookRewardVideoLoaded", {{"result", false}}},
        {"ADManager.ShowRewardVideo", {{"callbacks", {{{"afterFrames", rewardAfter}}}}}},
    };
}

// The helpers look the dialog up through the current host at the moment of the call, so they stay
// right after enterMap or startAfresh has replaced the scene. They need a map scene to be running,
// because host() is used without a null check.
class LifeDialogsTest : public MapTest {
protected:
    // The platform is chosen before the map is entered, so the scene is built under it. Levels 1
    // to 6 are passed and level 7 is current. The final wait lets the arrival settle before a test
    // opens a dialog.
    void onMap(engine::Platform p = engine::Platform::Windows, const nlohmann::json& calls = nlohmann::json::object()) {
        asPlatform(p, calls);
        passLevels(6);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(1.0);
    }
    // Call it after onMap and before openBuyLife, which then shows these values. An unlimited
    // spell starts now with its full 3600 s, so it cannot run out during a test.
    void lives(int life, int gold, bool unlimited = false) {
        UserData["Life"] = life;
        UserData["LifeTotal"] = 5;
        UserData["Gold"] = gold;
        UserData["UnlimitedLife"] = unlimited;
        // 100 s of the 1800 s needed for a life are already spent. That leaves 1700 s, which is
        // the 28:20 the countdown is checked against.
        UserData["LifeConsumeTime"] = static_cast<double>(TimeManager::now()) - 100;
        if (unlimited) {
            UserData["UnlimitedLifeTM"] = 3600;
            UserData["UnlimitedLifeStartTM"] = static_cast<double>(TimeManager::now());
        }
    }
    std::shared_ptr<BuyLifeDlg> dlg() const { return host()->buyLifeDlg; }
    std::shared_ptr<engine::Node> ctl(const std::string& name) const { return UILoader::seekNodeByName(dlg(), name); }
    // A control that is not found counts as hidden, so a false result alone does not prove that
    // the layout holds the name.
    bool shown(const std::string& name) const {
        auto n = ctl(name);
        return n && n->isVisible();
    }
    // The marker keeps a control that is absent, or is no Text, apart from one whose string is
    // empty, and it shows up readably in a failed comparison.
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(ctl(name));
        return t ? t->getString() : "<none>";
    }
    void openBuyLife() {
        host()->showBuyLifeDlg();
        wait(0.6);
    }
    // The matching calls are copied in the order of the record, so index 0 is the first such call
    // since the native layer was last reset.
    static std::vector<engine::NativeCall> callsTo(const std::string& key) {
        std::vector<engine::NativeCall> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == key) out.push_back(c);
        return out;
    }
    // What the next start would find after a crash.
    std::optional<std::string> onDisk(const std::string& key) {
        // A second store opened on the same file sees just what has been flushed. A value still
        // held in the live store's memory does not show here, which is what makes the check
        // meaningful.
        engine::KeyValueStore next;
        next.open(dataDir.file(engine::KeyValueStore::fileName()));
        return next.getString(key);
    }
    // Interstitials shown, by whichever network.
    static std::vector<engine::NativeCall> interstitialShows() {
        std::vector<engine::NativeCall> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == "ADManager.showInterstitial" || c.key() == "ADManager.showUnityIntersititialAD" ||
                c.key() == "ADManager.ShowFaceBookIntersitialAd")
                out.push_back(c);
        return out;
    }
    static size_t interstitials() { return interstitialShows().size(); }
};

// Each row runs in a fresh world and is compared control by control: the tip, countdown, life
// count, unlimited picture and two buttons. The same layout serves the three states, so what has
// to be hidden is checked as strictly as what has to be shown.
TEST_F(LifeDialogsTest, AtEachOpeningTheDialogShowsOneOfItsThreeStates) {
    struct Case {
        const char* what;
        int life;
        bool unlimited, videoReady;
        const char* tip;  // "": the tip is hidden
        bool countdown, lifeNum, unlimitedImg, refill, video;
        engine::Vec2 refillAt;
    };
    // Unlimited is tried both at and below the total with a video ready, to show that it outranks
    // the life count: neither refill nor video is offered. The refill button stands at y 102 when
    // the video button is there too, and at y 100 when it is alone.
    const Case cases[] = {
        {"below the total, a video ready", 0, false, true, "", true, true, false, true, true, {322, 102}},
        {"below the total, no video", 3, false, false, "AskForLivesInfo", true, true, false, true, false, {322, 100}},
        {"unlimited, at the total", 5, true, true, "YouHaveUnlimitedLives", false, false, true, false, false, {}},
        {"unlimited, below the total", 2, true, true, "YouHaveUnlimitedLives", false, false, true, false, false, {}},
        {"full", 5, false, true, "LifeFull", false, true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh start an unlimited spell, or the native answers of the row before, would
        // leak into this one.
        startAfresh();
        onMap(engine::Platform::Android, androidAds(c.videoReady));
        lives(c.life, 10, c.unlimited);
        openBuyLife();
        ASSERT_TRUE(dlg()->isOpen());
        EXPECT_EQ(host()->dlgNest, 1);
        EXPECT_TRUE(host()->maskLayer);
        EXPECT_EQ(shown("BuyLifeTip"), *c.tip != 0);
        if (*c.tip) {
            EXPECT_EQ(text("BuyLifeTip"), gLanguage[c.tip]);
        }
        EXPECT_EQ(shown("TM_Label"), c.countdown);
        EXPECT_EQ(shown("TM_Label1"), c.countdown);
        EXPECT_EQ(shown("LifeNum"), c.lifeNum);
        if (c.lifeNum) {
            EXPECT_EQ(text("LifeNum"), std::to_string(c.life));
        }
        EXPECT_EQ(shown("UnlimitedImg"), c.unlimitedImg);
        EXPECT_EQ(shown("BtnRefillLives"), c.refill);
        EXPECT_EQ(shown("BtnRewardVideo"), c.video);
        EXPECT_FALSE(shown("BtnAskFriend"));
        if (c.refill) {
            EXPECT_EQ(ctl("BtnRefillLives")->getPosition(), c.refillAt);
            EXPECT_EQ(text("RefillPrice"), "2");
        }
        if (c.video) {
            EXPECT_EQ(ctl("BtnRewardVideo")->getPosition(), (engine::Vec2{322, 218}));
        }
        if (c.countdown) {
            EXPECT_EQ(text("TM_Label"), "28:20") << "the HUD's refresh writes it";
        }
        // The panel ends close under the lowest control it shows: with
        // nothing to buy there is no empty strip where the buttons stand.
        auto panel = ctl("Bg");
        ASSERT_TRUE(panel);
        // The search starts at the panel's height and drops to the bottom edge of each visible
        // direct child: its y less anchor times scaled height. A part 100 high, centred at y 102,
        // would end at 102 - 50 = 52, inside the accepted range from 0 up to 90.
        float lowest = panel->getContentSize().height;
        for (const auto& part : panel->getChildren())
            if (part->isVisible())
                lowest = std::min(lowest, part->getPositionY() - part->getAnchorPoint().y *
                                                                     part->getContentSize().height * part->getScaleY());
        EXPECT_GE(lowest, 0) << "within the panel";
        EXPECT_LT(lowest, 90) << "an empty strip under what the panel shows";
    }
}

TEST_F(LifeDialogsTest, WhileOpenItShowsALifeTheClockBringsBackAsTheHudDoes) {
    onMap();
    lives(4, 10);
    // This is one second short of the 1800 s period. The 0.6 s spent on opening still leaves 4
    // lives to read, and the 2 s wait further down crosses the end.
    UserData["LifeConsumeTime"] = static_cast<double>(TimeManager::now()) - 1799;
    openBuyLife();
    ASSERT_EQ(text("LifeNum"), "4");
    ASSERT_TRUE(shown("BtnRefillLives"));
    LifeManager::StartUpdateLife();  // as the loading does
    wait(2.0);  // the period ends, the lives timer brings the fifth back
    ASSERT_EQ(UserData.get("Life"), Value(5));
    auto hud = std::dynamic_pointer_cast<engine::ui::Text>(UILoader::seekNodeByName(host()->topNode, "LifeNum"));
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->getString(), "5");
    EXPECT_EQ(text("LifeNum"), "5") << "the dialog agrees with the HUD";
    EXPECT_FALSE(shown("BtnRefillLives")) << "no life sold over the total";
    EXPECT_FALSE(shown("TM_Label"));
    EXPECT_EQ(text("BuyLifeTip"), gLanguage["LifeFull"]);
    EXPECT_TRUE(dlg()->isOpen());
    // The dialog redraws in place: it is neither closed nor counted a second time when the life
    // arrives.
    EXPECT_EQ(host()->dlgNest, 1);
    savePicture("buy_lives_filled_while_open");
}

TEST_F(LifeDialogsTest, ALifeForTwoDiamondsAndTheShopWhenTheyAreShort) {
    struct Case {
        int life, gold;
        bool bought, refillAfter;
    };
    // The price is 2 diamonds. The rows sit on both sides of it and exactly on it, and the second
    // one also takes the lives from 4 to the total of 5, where the refill button has to go.
    const Case cases[] = {
        {0, 3, true, true},   // one diamond left over
        {4, 2, true, false},  // the price exactly, and the total reached
        {0, 1, false, true},  // one short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.life << " lives, " << c.gold << " diamonds");
        startAfresh();
        onMap();
        lives(c.life, c.gold);
        UserData["MoneyPayed"] = 0;
        // The flag starts off, so finding it on in the last row shows that the refused purchase
        // raised it.
        UserData["RecNoGold"] = false;
        openBuyLife();
        tap(ctl("BtnRefillLives"));
        wait(0.1);
        if (c.bought) {
            EXPECT_EQ(UserData.integer("Gold"), c.gold - 2);
            EXPECT_EQ(UserData.integer("Life"), c.life + 1);
            // The charge and the life are both read back from the file. If one were flushed
            // without the other, a crash could cost the player diamonds for nothing or give a life
            // away.
            EXPECT_EQ(onDisk("Gold"), std::to_string(c.gold - 2));
            EXPECT_EQ(onDisk("Life"), std::to_string(c.life + 1));
            EXPECT_EQ(text("LifeNum"), std::to_string(c.life + 1));
            EXPECT_EQ(shown("BtnRefillLives"), c.refillAfter);
            EXPECT_TRUE(dlg()->isOpen());
            EXPECT_EQ(host()->restoreCount, 0);
            EXPECT_FALSE(UserData.on("RecNoGold"));
        } else {
            EXPECT_EQ(UserData.integer("Gold"), c.gold) << "nothing is charged";
            EXPECT_EQ(UserData.integer("Life"), c.life);
            EXPECT_TRUE(UserData.on("RecNoGold"));
            EXPECT_EQ(host()->restoreDlgList, (std::vector<std::string>{"BuyLifeDlg"}));
            // The note for the dialog's return is there soon after the tap, while the closing
            // itself needs this further time.
            wait(0.5);
            EXPECT_FALSE(dlg()->isOpen());
            EXPECT_TRUE(host()->maskLayer) << "the mask stays for the shop";
        }
    }
}

TEST_F(LifeDialogsTest, OnAndroidAVideoGivesALifeAndSparesTheInterstitialOfThatOpening) {
    onMap(engine::Platform::Android, androidAds(true, 3));
    lives(1, 0);
    openBuyLife();
    ASSERT_TRUE(shown("BtnRewardVideo"));
    tap(ctl("BtnRewardVideo"));
    // The reward is set for 3 frames after the video is shown, so the count must still be 1 here.
    // The 0.1 s wait that follows is long enough for it to arrive.
    EXPECT_EQ(UserData.integer("Life"), 1) << "the life waits for the reward";
    wait(0.1);
    EXPECT_EQ(UserData.integer("Life"), 2);
    EXPECT_EQ(onDisk("Life"), "2");
    EXPECT_EQ(text("LifeNum"), "2");
    EXPECT_TRUE(dlg()->videoWatched());
    EXPECT_GT(UserData.integer("LifeUseupRewardVideoPlayTM"), 0);
    EXPECT_FALSE(shown("BtnRewardVideo")) << "the video's cool-down runs";
    // With the video button gone, the refill button moves from y 102 to its place when alone, y
    // 100.
    EXPECT_EQ(ctl("BtnRefillLives")->getPosition(), (engine::Vec2{322, 100}));
    wait(0.5);
    tap(ctl("CancelBuyLifeDlg"));
    wait(0.5);
    // A watched video excuses this one closing from its interstitial. The next opening starts
    // without that excuse, as the count of 1 further down shows.
    EXPECT_EQ(interstitials(), 0u);
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
    // The next opening without a video shows one at its close, and offers
    // no video while the cool-down runs.
    openBuyLife();
    EXPECT_FALSE(shown("BtnRewardVideo"));
    tap(ctl("CancelBuyLifeDlg"));
    wait(0.5);
    ASSERT_EQ(interstitials(), 1u);
    EXPECT_EQ(interstitialShows()[0].args[0].asInt(), InterstitialPlace::BuyLifeDlgClose);
    // Moving the stamp back by 1800 s ends the cool-down without waiting for it. The offer is
    // worked out at the opening, so the dialog has to be opened again to show it.
    UserData["LifeUseupRewardVideoPlayTM"] = static_cast<double>(TimeManager::now()) - 1800;
    lives(1, 0);
    openBuyLife();
    EXPECT_TRUE(shown("BtnRewardVideo")) << "half an hour later a video is offered again";
}

TEST_F(LifeDialogsTest, AVideoLifeThatComesAfterTheMapHasGoneIsThePlayersAndNoOtherHostHearsOfIt) {
    // A delay of 40 frames leaves time to replace the scene while the reward is still pending.
    onMap(engine::Platform::Android, androidAds(true, 40));
    lives(1, 0);
    openBuyLife();
    tap(ctl("BtnRewardVideo"));
    // Another map scene starts before the reward arrives.
    enterMap("GameScene", "GameQuit");
    // The count is taken from the new host before the reward can arrive. A callback that reached
    // for the current host instead of its own would change it, or would create a dialog there.
    const int nestBefore = host()->dlgNest;
    wait(1.0);
    EXPECT_EQ(UserData.integer("Life"), 2);
    EXPECT_EQ(host()->dlgNest, nestBefore);
    EXPECT_FALSE(host()->buyLifeDlg) << "the new map made no dialog for it";
}

TEST_F(LifeDialogsTest, TheWheelsLinkIsDecidedWhenTheDialogIsMadeAndLeavesNoMaskWhenTheWheelStaysShut) {
    onMap();
    lives(0, 0);
    // Four spins used leave one of the day's five, so the link is offered. With five used when the
    // dialog is made, as in the last part of this test, it is hidden.
    UserData["NumberOfLotteryUsedToday"] = 4;
    openBuyLife();
    EXPECT_TRUE(shown("BtnLottery"));
    tap(ctl("CancelBuyLifeDlg"));
    wait(0.5);
    // The dialog made above is shown again here rather than rebuilt, so the link keeps its earlier
    // state although the allowance is now spent.
    UserData["NumberOfLotteryUsedToday"] = 5;
    openBuyLife();
    EXPECT_TRUE(shown("BtnLottery")) << "not decided again in this scene";
    // A dialog counted elsewhere makes the wheel refuse.
    host()->addDlgNest();
    tap(ctl("BtnLottery"));
    wait(0.5);
    EXPECT_FALSE(dlg()->isOpen());
    // Two were counted, the dialog itself and the one added by hand. Closing takes off just the
    // first, and the refused wheel adds none.
    EXPECT_EQ(host()->dlgNest, 1);
    // The added count and the mask have no dialog that would take them away, so the test removes
    // them itself before it taps the closed dialog.
    host()->removeDlgNest();
    host()->removeBlackMask();
    tap(ctl("BtnLottery"));  // parked: nothing

    startAfresh();
    onMap();
    lives(0, 0);
    UserData["NumberOfLotteryUsedToday"] = 0;
    openBuyLife();
    tap(ctl("BtnLottery"));
    wait(0.5);
    EXPECT_FALSE(dlg()->isOpen());
    // Whether the wheel opens is not asserted. The rule checked is that with no dialog active
    // there must be no mask, which would otherwise cover the map with nothing on top to close.
    if (!host()->hasDlgActive()) {
        EXPECT_FALSE(host()->maskLayer) << "the wheel stayed shut: no mask over nothing";
    }

    startAfresh();
    onMap();
    lives(0, 0);
    UserData["NumberOfLotteryUsedToday"] = 5;
    openBuyLife();
    EXPECT_FALSE(shown("BtnLottery"));
}

TEST_F(LifeDialogsTest, ClosingOffAndroidShowsNoInterstitialAndOffersNoVideo) {
    // The native answers report a video as ready, so it is the platform, and not a lack of videos,
    // that hides the button.
    onMap(engine::Platform::iPhone, androidAds(true));
    lives(0, 0);
    openBuyLife();
    EXPECT_FALSE(shown("BtnRewardVideo"));
    tap(ctl("CancelBuyLifeDlg"));
    wait(0.5);
    EXPECT_EQ(interstitials(), 0u);
    EXPECT_EQ(host()->dlgNest, 0);
}

TEST_F(LifeDialogsTest, TheFreeDiamondFliesToTheHudAndTheButtonWaitsForTheCoolDown) {
    onMap(engine::Platform::Android, androidAds(true, 3));
    UserData["Gold"] = 4;
    ASSERT_TRUE(host()->mineBtnCDFinish);
    host()->showMineDlg();
    wait(0.6);
    auto mine = host()->mineDlg;
    ASSERT_TRUE(mine && mine->isOpen());
    EXPECT_EQ(host()->dlgNest, 1);
    tap(UILoader::seekNodeByName(mine, "BtnOk"));
    wait(0.1);
    EXPECT_EQ(UserData.integer("Gold"), 5);
    EXPECT_EQ(onDisk("Gold"), "5");
    // The stamp is kept because the cool-down checks at the end set the clock relative to it.
    const long long stamp = UserData.integer("MineRewardVideoPlayTM");
    EXPECT_GT(stamp, 0);
    ASSERT_FALSE(callsTo("ADManager.ShowRewardVideo").empty());
    EXPECT_EQ(callsTo("ADManager.ShowRewardVideo")[0].args[1].asInt(), RewardVideoPlace::FreeDiamond);
    // The diamond is already counted and flushed by now. The dialog stays open just for the flight
    // of the sprite, so a stop in mid-flight loses nothing.
    wait(0.2);
    EXPECT_TRUE(mine->isOpen()) << "the diamond is still on its way";
    wait(1.5);
    EXPECT_FALSE(mine->isOpen());
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
    // The HUD's button stays away for 180 s after the video.
    wait(1.0);
    EXPECT_FALSE(host()->mineBtnCDFinish);
    // The clock moves on to the cool-down's last second, then past it.
    engine::clock::set(static_cast<double>(stamp) + 180 - 1.2);
    wait(1.05);
    EXPECT_FALSE(host()->mineBtnCDFinish);
    EXPECT_FALSE(host()->mineNode->isVisible());
    wait(2.1);
    EXPECT_TRUE(host()->mineBtnCDFinish);
    EXPECT_TRUE(host()->mineNode->isVisible());
}

TEST_F(LifeDialogsTest, OffAndroidTheFreeDiamondsButtonGivesNothing) {
    onMap(engine::Platform::Windows);
    UserData["Gold"] = 4;
    host()->showMineDlg();
    wait(0.6);
    tap(UILoader::seekNodeByName(host()->mineDlg, "BtnOk"));
    // Two seconds are more than the whole reward takes on Android, so an unchanged count and an
    // open dialog mean that no reward is on its way. The close button is then the way out.
    wait(2.0);
    EXPECT_EQ(UserData.integer("Gold"), 4);
    EXPECT_TRUE(host()->mineDlg->isOpen());
    tap(UILoader::seekNodeByName(host()->mineDlg, "BtnClose"));
    wait(0.5);
    EXPECT_EQ(host()->dlgNest, 0);
}

}  // namespace
