// The map's side panel: where it parks on frames of every shape, its cases
// of opening, switching and closing over the game clock, the settings tab
// and the achievements tab with its claims.

#include <gtest/gtest.h>

#include "Common/AchievementManager.h"
#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Common/ScreenFit.h"
#include "Conf/AchievementConfig.h"
#include "LoadingScene/SplashLoadingScene.h"
#include "MapFixture.h"
#include "MaskLayer.h"
#include "Lib/UILoader.h"
#include "Widgets/InfoDlg.h"
#include "WorldScene/AchievementBoard.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/QuitGameDlg.h"
#include "WorldScene/SideDlg.h"
#include "engine/audio/Audio.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace testsupport {
namespace {

// Opens a map before each test and then works the panel by touches or by its handlers. panel()
// follows the current map, so after enterMap() it gives the new panel, while a pointer taken
// earlier still holds the old one.
class SidePanel : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        openMap();
    }
    void TearDown() override {
        // The achievement states are global and would otherwise be carried into the next test.
        GlobalData.UserAchievements.clear();
        MapTest::TearDown();
    }
    // The map with no dialog of an arrival open (entered straight, as a
    // developer's start does).
    void openMap() {
        // The achievement tables and tiers must be ready before enterMap(), which already counts
        // reached tiers for the badge. The states are cleared before and after it, so nothing from
        // an earlier map or from this arrival is left for the test.
        gAchievementConfig = AchievementConfig::create();
        GlobalData.UserAchievements.clear();
        // These fields hold the number of the tier each kind is working on; a claim raises it by
        // one.
        for (int k = 1; k <= 8; ++k) UserData["Achievement" + std::to_string(k)] = 1;
        UserData["FirstEnter"] = false;
        enterMap("");
        wait(0.1);
        GlobalData.UserAchievements.clear();
    }
    std::shared_ptr<SideDlg> panel() { return host()->sideDlg; }
    // A touch released on the mask, away from the panel and its tabs.
    void releaseOnMask() {
        touch(Phase::Began, {40, 140});
        touch(Phase::Ended, {40, 140});
    }
    // A name that is not found gives an empty string, so the comparison fails without a crash.
    std::string text(const std::shared_ptr<engine::Node>& root, const char* name) {
        auto t = UILoader::seek<engine::ui::Text>(root, name);
        return t ? t->getString() : "";
    }
    // The app closed and opened again: only what was flushed is there.
    void restart() {
        // The store is emptied and its file opened again before UserData is reset and loaded from
        // it. Without either reset, values that were never written could survive in memory and
        // pass as saved.
        auto& kv = engine::KeyValueStore::instance();
        kv.reset();
        kv.open(dataDir.file(engine::KeyValueStore::fileName()));
        UserData.reset();
        UserDataLoader::load();
    }
};

// --- geometry ------------------------------------------------------------------

TEST(SideDlgGeometry, TheParkingPointAndScaleFollowTheFrameShape) {
    struct Case {
        const char* name;
        double r;
        engine::Platform platform;
        float oy, x, y, s;
    };
    using P = engine::Platform;
    // The expected numbers are written out by hand. The two tall frames show the platform's part,
    // 850 on an iPhone and 950 elsewhere, and the last case shows the origin's: raised by 30, the
    // point drops to 950 - 30 = 920.
    const Case cases[] = {
        {"4:3", 4.0 / 3.0, P::Windows, 160, 910, 640, 0.8f},
        {"16:9", 16.0 / 9.0, P::Windows, 0, 952, 680, 1},
        {"19.5:9 on an iPhone", 19.5 / 9.0, P::iPhone, 0, 952, 850, 1},
        {"19.5:9 elsewhere", 19.5 / 9.0, P::Android, 0, 952, 950, 1},
        {"19.5:9 with a raised origin", 19.5 / 9.0, P::Windows, 30, 952, 920, 1},
    };
    for (const Case& c : cases) {
        const SideDlgGeometry g = SideDlg::geometry(c.r, c.platform, c.oy);
        EXPECT_NEAR(g.x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(g.y, c.y, 1e-3) << c.name;
        EXPECT_NEAR(g.s, c.s, 1e-5) << c.name;
    }
    EXPECT_TRUE(SideDlg::isSixteenByNine(1080, 1920));
    // As ratios, 1920.5 / 1080 is about 0.0005 above 16:9 and 1922 / 1080 about 0.0019, so the
    // tolerance has to fall between the two.
    EXPECT_TRUE(SideDlg::isSixteenByNine(1080, 1920.5f)) << "a frame a rounding away from 16:9 is 16:9";
    EXPECT_FALSE(SideDlg::isSixteenByNine(1080, 1922));
}

TEST_F(SidePanel, ItParksAtItsPointOnEachFrameAndOpensByTheBodysScaledWidth) {
    struct Case {
        engine::Size frame;
        float s;
        bool scaled;
    };
    // The three frames are 4:3, 16:9 and 19.5:9. Only the first scales the panel.
    for (const Case& c : {Case{{1536, 2048}, 0.8f, true}, Case{{720, 1280}, 1, false}, Case{{1080, 2340}, 1, false}}) {
        startScenes(c.frame);
        prepareWorld();
        openMap();
        auto p = panel();
        ASSERT_TRUE(p);
        // The expected point comes from the same function the test above pins to fixed numbers.
        // What is checked here is that the panel really stands there.
        const auto g = SideDlg::geometry(GetFrameAspect(), engine::Platform::Windows, gVisibleOrigin.y);
        const std::string name = std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height));
        EXPECT_EQ(p->getPosition(), engine::Vec2(g.x, g.y)) << name;
        EXPECT_FLOAT_EQ(p->scaleIndex, c.s) << name;
        EXPECT_FLOAT_EQ(p->layout->getScaleX(), c.s) << name;
        const float body = p->sideDlgPanel->getContentSize().width;
        // The slide has to use the width as shown: at scale 0.8, a body 100 wide moves the panel
        // by 80. Using the unscaled width would pull it too far on a 4:3 frame.
        EXPECT_FLOAT_EQ(p->openPoint().x, g.x - body * c.s) << name;
        // Parked, the body lies beyond the right edge of what shows and the
        // tabs within it; open, the body ends at the right edge.
        // The map shows the design's 720 units across on every frame.
        const float visibleRight = gDesignSize.width;
        const float bodyLeft = p->sideDlgPanel->convertToWorldSpace({0, 0}).x;
        // Up to two units of the body may show at the edge. For the tab, the next line asks only
        // that its centre is inside, since that is where a tap lands.
        EXPECT_GE(bodyLeft, visibleRight - 2) << name;
        EXPECT_LT(centreOf(p->settingBtn).x, visibleRight) << name;
        EXPECT_EQ(p->getLocalZOrder(), 0) << name << ": under the map's HUD until it first opens";
    }
}

// --- opening, switching, closing -------------------------------------------------------

TEST_F(SidePanel, OpeningSwitchingAndClosingCountItOnceAndLeaveTheTabsInOrder) {
    auto p = panel();
    ASSERT_TRUE(p);
    using Tab = std::shared_ptr<engine::ui::Widget>;
    const Tab tabs[] = {p->messageBtn, p->socialBtn, p->achievementBtn, p->settingBtn};
    // Parked and Open mean exactly at the end points; Between means strictly inside them, caught
    // in the middle of a slide.
    enum Where { Parked, Open, Between };
    struct Step {
        const char* what;
        std::function<void()> act;
        double then;  // seconds stepped after it
        int count;
        Where where;
        bool active;
        int panelZ;
        Tab front;  // the tab at z 20 and not bright; none: all at 1 and bright
    };
    // The panel's layer while it is out or moving. After closing it returns to 2, not to the 0 it
    // had before its first opening.
    const int out = 201;
    // The steps form one story: each starts where the one before it stopped, so reordering them or
    // changing a wait alters what the next one tests. 0.3 seconds is enough for a whole slide and
    // 0.1 stops in the middle. Steps that call a handler directly leave the button's own touch
    // handling out of play.
    const Step steps[] = {
        {"settings tapped while parked: out on settings", [&] { tap(p->settingBtn); }, 0.3, 1, Open, true, out,
         p->settingBtn},
        {"achievements tapped while out: switched in place", [&] { tap(p->achievementBtn); }, 0.3, 1, Open, true,
         out, p->achievementBtn},
        {"achievements again: sliding out", [&] { tap(p->achievementBtn); }, 0.1, 1, Between, true, out,
         p->achievementBtn},
        {"settings during the slide-out: switched, still going", [&] { p->settingBtnClicked(); }, 0.3, 0, Parked,
         false, 2, nullptr},
        {"settings again: sliding in", [&] { p->settingBtnClicked(); }, 0.1, 1, Between, true, out, p->settingBtn},
        {"the mask released during the slide-in: back out", [&] { releaseOnMask(); }, 0.3, 0, Parked, false, 2,
         nullptr},
        {"the mask released while parked: nothing", [&] { releaseOnMask(); }, 0.3, 0, Parked, false, 2, nullptr},
        {"messages tapped: out", [&] { tap(p->messageBtn); }, 0.3, 1, Open, true, out, p->messageBtn},
        {"messages again: sliding out", [&] { p->messageBtnClicked(); }, 0.1, 1, Between, true, out, p->messageBtn},
        {"messages during the slide-out: it starts again from there", [&] { p->messageBtnClicked(); }, 0.1, 1,
         Between, true, out, p->messageBtn},
        {"... and ends parked, closed once", [] {}, 0.2, 0, Parked, false, 2, nullptr},
        {"friends tapped: out", [&] { tap(p->socialBtn); }, 0.3, 1, Open, true, out, p->socialBtn},
        {"the mask released while out: closed", [&] { releaseOnMask(); }, 0.3, 0, Parked, false, 2, nullptr},
    };
    for (const Step& s : steps) {
        s.act();
        wait(s.then);
        EXPECT_EQ(host()->dlgNest, s.count) << s.what;
        // The mask exists exactly while the panel is counted. A count that went up twice or down
        // twice would leave a mask behind or remove one still needed.
        EXPECT_EQ(static_cast<bool>(host()->maskLayer), s.count > 0) << s.what;
        EXPECT_EQ(p->sideDlgActive, s.active) << s.what;
        EXPECT_EQ(p->getLocalZOrder(), s.panelZ) << s.what;
        const float x = p->getPositionX();
        if (s.where == Parked) {
            EXPECT_FLOAT_EQ(x, p->parkingPoint().x) << s.what;
        }
        if (s.where == Open) {
            EXPECT_FLOAT_EQ(x, p->openPoint().x) << s.what;
        }
        if (s.where == Between) {
            EXPECT_GT(x, p->openPoint().x) << s.what;
            EXPECT_LT(x, p->parkingPoint().x) << s.what;
        }
        // The slide is purely sideways; a change in height would mean the parking and open points
        // disagree.
        EXPECT_FLOAT_EQ(p->getPositionY(), p->parkingPoint().y) << s.what;
        for (const Tab& t : tabs) {
            // With no front tab given, this is false for all four tabs, so they are expected at
            // layer 1 and bright.
            const bool front = t == s.front;
            EXPECT_EQ(t->getLocalZOrder(), front ? 20 : 1) << s.what << ": " << t->getName();
            EXPECT_EQ(t->isBright(), !front) << s.what << ": " << t->getName();
        }
        // The body lies between the two tab layers: the front tab at 20 is drawn over it, the
        // others at 1 behind it.
        EXPECT_EQ(p->sideDlgPanel->getLocalZOrder(), 10) << s.what;
    }
}

TEST_F(SidePanel, EachTabShowsItsOwnBodyAndTitleAndTheSocialTabsTheirEmptyText) {
    auto p = panel();
    struct Case {
        std::shared_ptr<engine::ui::Widget> tab;
        std::shared_ptr<engine::Node> body;
        const char* title;
        const char* empty;  // the second line of the empty text, or none
        // A pointer to member, so that the table can name which of the panel's flags must be true
        // once the tab is in front.
        bool SideDlg::*flag;
    };
    const Case cases[] = {
        {p->messageBtn, p->messagePanel, "Message", "NoMessages", &SideDlg::messagePanelActive},
        {p->socialBtn, p->socialPanel, "Friends", "NoRank", &SideDlg::socialPanelActive},
        {p->achievementBtn, p->achievementPanel, "Achievements", nullptr, &SideDlg::achievementPanelActive},
        {p->settingBtn, p->settingPanel, "PanelSetting", nullptr, &SideDlg::settingPanelActive},
    };
    // Opening on settings first makes every tap in the loop a switch, the last one included,
    // because it comes from achievements. Tapping the tab already in front would close the panel.
    tap(p->settingBtn);
    wait(0.3);
    for (const Case& c : cases) {
        tap(c.tab);
        wait(0.3);
        EXPECT_EQ(text(p->layout, "Title"), gLanguage[c.title]) << c.title;
        // Compares each body with the chosen one, so exactly one may show; a body left visible
        // from the tab before would fail here.
        for (const Case& other : cases)
            EXPECT_EQ(other.body->isVisible(), other.body == c.body) << c.title << " / " << other.title;
        EXPECT_EQ(p->emptyPanel->isVisible(), c.empty != nullptr) << c.title;
        if (c.empty) {
            EXPECT_EQ(text(p->emptyPanel, "Tip1"), gLanguage["YouHave"]);
            EXPECT_EQ(text(p->emptyPanel, "Tip2"), gLanguage[c.empty]);
        }
        EXPECT_TRUE((*p).*(c.flag)) << c.title;
        EXPECT_FALSE(p->connectFacebook->isVisible()) << c.title;
        EXPECT_FALSE(p->sendAllBtn->isVisible()) << c.title;
    }
    EXPECT_EQ(host()->dlgNest, 1) << "switching never counts the panel again";
}

// --- the settings tab --------------------------------------------------------------

TEST_F(SidePanel, SoundAndMusicApplyAtOnceAreStoredAndComeBackAfterARestart) {
    auto p = panel();
    auto& audio = engine::Audio::instance();
    tap(p->settingBtn);
    wait(0.3);
    // A cross marks a switch that is off, so both hidden means sound and music are on.
    EXPECT_FALSE(p->soundCross->isVisible());
    EXPECT_FALSE(p->musicCross->isVisible());

    tap(p->btnSound);
    wait(0.3);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);
    EXPECT_TRUE(p->soundCross->isVisible());
    tap(p->btnSound);
    wait(0.3);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1);
    EXPECT_FALSE(p->soundCross->isVisible());
    EXPECT_TRUE(UserData.get("Sound").isTrue()) << "off and on again is on";

    tap(p->btnMusic);
    wait(0.3);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0);
    EXPECT_TRUE(p->musicCross->isVisible());
    // Turns the sound off once more, so that both switches are off when the restart comes.
    tap(p->btnSound);
    wait(0.3);

    restart();
    EXPECT_TRUE(UserData.get("Music").isFalse());
    EXPECT_TRUE(UserData.get("Sound").isFalse());
    // The volumes are raised first, so the zeros below can only come from InitAudio() applying the
    // stored switches and not from the taps before the restart.
    audio.setMusicVolume(1);
    audio.setEffectsVolume(1);
    SplashLoadingScene::create()->InitAudio();
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0) << "the next start plays no music";
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0);

    // A new map's panel shows the stored switches.
    enterMap("");
    wait(0.1);
    // enterMap() has built a new panel, so it is asked for again; p still points at the old one.
    tap(panel()->settingBtn);
    wait(0.3);
    EXPECT_TRUE(panel()->soundCross->isVisible());
    EXPECT_TRUE(panel()->musicCross->isVisible());
}

TEST_F(SidePanel, TheNotificationSwitchIsStoredWithoutTakingTheClickLock) {
    auto p = panel();
    tap(p->settingBtn);
    wait(0.3);
    ASSERT_TRUE(p->notificationCheckBox);
    EXPECT_TRUE(p->notificationCheckBox->isSelected()) << "on for a new player";
    tap(p->notificationCheckBox);
    // Read straight after the tap, with no wait. This is why the taps below can follow each other
    // at once, while the sound and music taps wait 0.3 seconds.
    EXPECT_TRUE(gButtonTouchable) << "the box takes no lock";
    EXPECT_TRUE(UserData.get("NotificationEnabled").isFalse());
    tap(p->notificationCheckBox);
    EXPECT_TRUE(UserData.get("NotificationEnabled").isTrue());
    // An odd number of taps leaves the switch off. Left on, the value after the restart could not
    // be told from the one a new player starts with.
    tap(p->notificationCheckBox);
    restart();
    EXPECT_TRUE(UserData.get("NotificationEnabled").isFalse());
}

TEST_F(SidePanel, TheSettingsTabHidesItsPhoneControlsAndQuitsOverThePanel) {
    auto p = panel();
    // A control shown by a mistake elsewhere is hidden again at the opening.
    p->btnRestorePurchase->setVisible(true);
    tap(p->settingBtn);
    wait(0.3);
    // The controls have different types, so they are cast to the common Node to share one list.
    for (auto& n : {std::static_pointer_cast<engine::Node>(p->btnConnectGPGS), p->msd_connect_facebook_node,
                    std::static_pointer_cast<engine::Node>(p->btnContactUs),
                    std::static_pointer_cast<engine::Node>(p->btnRestorePurchase)})
        EXPECT_FALSE(n->isVisible()) << n->getName();
    EXPECT_EQ(text(p->layout, "NotificationLabel"), gLanguage["PanelNoti"]);
    EXPECT_EQ(text(p->layout, "FbConnectLabel"), gLanguage["Connect"]);
    ASSERT_TRUE(p->btnQuit->isVisible()) << "a desktop can quit";
    tap(p->btnQuit);
    wait(0.5);
    ASSERT_TRUE(host()->quitDlg);
    EXPECT_TRUE(host()->quitDlg->isVisible());
    // The panel stays out under the quit dialog, so the dialog must lie on a higher layer to be
    // seen.
    EXPECT_GT(host()->quitDlg->getLocalZOrder(), p->getLocalZOrder());
}

TEST_F(SidePanel, TheHiddenRestoreRemovesTheAdsOnlyWhenTheStoreAnswersComplete) {
    for (const char* answer : {"failed", "complete"}) {
        // The store's answer comes two frames after the call, so the result cannot be read from
        // the click itself.
        asPlatform(engine::Platform::Android,
                   {{"AppActivity.restorePurchase", {{"ok", true}, {"callbacks", {{{"afterFrames", 2}, {"text", answer}}}}}}});
        UserData["BuyNoads"] = false;
        enterMap("");
        wait(0.1);
        panel()->restorePurchaseClicked();
        // Read at once after the click: a restore must not mark a purchase as running. A missing
        // value reads as an empty text and would fail too.
        EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing");
        // The request goes once the connecting panel has dropped in.
        wait(0.8);
        // Reading after a restart shows that the purchase was written to the store and not only
        // set in memory. After "failed" it must still not be true.
        restart();
        EXPECT_EQ(UserData.get("BuyNoads").isTrue(), std::string(answer) == "complete") << answer;
    }
}

TEST_F(SidePanel, OnIPhoneTheQuitAndGamesServiceButtonsAreGone) {
    asPlatform(engine::Platform::iPhone);
    enterMap("");
    wait(0.1);
    auto p = panel();
    EXPECT_FALSE(p->btnQuit->isVisible());
    EXPECT_FALSE(p->btnConnectGPGS->isVisible());
    // With the quit button gone, the two that remain share the width in thirds: on a background
    // 600 wide they would stand at 200 and 400.
    const float w = p->settingBg->getContentSize().width;
    EXPECT_FLOAT_EQ(p->btnMusic->getPositionX(), w / 3);
    EXPECT_FLOAT_EQ(p->btnSound->getPositionX(), w * 2 / 3);
}

// --- the achievements tab ---------------------------------------------------------

class AchievementsTab : public SidePanel {
protected:
    // The counters the kinds follow, then their states as the map's arrival
    // computes them.
    void counters(double stars, double levelsPassed, double shot, double skills, double cats, double days) {
        // The counters feed these kinds: stars 2, levels 3, bubbles 4, skills 5, cats 6, and days
        // both 7 and 8. The last line turns them into states for the current tiers. Call this
        // before openTab(), because the rows are built when the tab is brought up.
        UserData["StarNum"] = stars;
        passLevels(static_cast<int>(levelsPassed));
        UserData["ShootBubbleNum"] = shot;
        UserData["UseSkillNum"] = skills;
        UserData["SaveBabyNum"] = cats;
        UserData["Attendence"] = days;
        AchievementManager::updateAchievement();
    }
    void openTab() {
        tap(panel()->achievementBtn);
        wait(0.3);
    }
    // Looks the row up afresh on each call, so after a rebuild it gives the new row. A kind that
    // is not listed throws from at().
    SideDlg::AchievementRow& row(int kind) { return panel()->achievementList.at(kind); }
    // The tags of rank from top to bottom: the kinds in the order the player sees them.
    std::vector<int> order() {
        std::vector<int> kinds;
        for (auto& e : panel()->rank) kinds.push_back(e.tag);
        return kinds;
    }
    // Every listed row stands at the place of its index and its button
    // carries that index.
    void expectRowsInOrder(const char* when) {
        auto p = panel();
        for (int i = 1; i <= static_cast<int>(p->rank.size()); ++i) {
            // Ranks and places count from 1 but the vector from 0, hence the shift by one.
            const int k = p->rank[static_cast<size_t>(i - 1)].tag;
            ASSERT_TRUE(p->achievementList.count(k)) << when << ": kind " << k;
            auto& r = p->achievementList.at(k);
            EXPECT_EQ(r.rank, i) << when << ": kind " << k;
            EXPECT_EQ(r.node->getPosition(), p->rowPlace(i)) << when << ": kind " << k;
        }
    }
};

TEST_F(AchievementsTab, TheListShowsEachKindsCurrentTierLargestProgressFirst) {
    UserData["Achievement8"] = 99;  // past its last tier
    // As fractions: stars 1.125, levels, bubbles and days 0.5, cats 0.25, skills 0. The three
    // equal ones must come out as 3, 4, 7.
    counters(45, 5, 250, 0, 5, 1);
    openTab();
    auto p = panel();
    // Stars 45/40, levels 5/10, bubbles 250/500, days 1/2, cats 5/20,
    // skills 0/10; equal progress keeps the kinds in order.
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 4, 7, 6, 5}));
    EXPECT_EQ(p->achievementList.count(1), 0u) << "the social kind has no tiers";
    EXPECT_EQ(p->achievementList.count(8), 0u) << "a finished kind is not listed";
    expectRowsInOrder("built");
    EXPECT_EQ(row(2).node->getPositionX(), p->achievementView->getContentSize().width / 2);

    auto& stars = row(2);
    EXPECT_EQ(text(stars.node, "ProgressLabel"), "45/40");
    EXPECT_EQ(text(stars.node, "AwardNum"), "x1");
    EXPECT_EQ(text(stars.node, "AchievementName"), gAchievementConfig.tier(2, 1)->Name);
    // 45 of 40 is 112.5 percent; the bar stops at 100 while the label keeps the true numbers.
    EXPECT_FLOAT_EQ(stars.progressBar->getPercent(), 100);
    EXPECT_TRUE(stars.receiveBtn->isTouchEnabled());
    EXPECT_FALSE(stars.receiveBtn->isBright()) << "a claimable reward shows its green look";
    EXPECT_TRUE(stars.doneImg->isVisible());
    auto& bubbles = row(4);
    EXPECT_EQ(text(bubbles.node, "ProgressLabel"), "250/500");
    EXPECT_FLOAT_EQ(bubbles.progressBar->getPercent(), 50);
    EXPECT_FALSE(bubbles.receiveBtn->isTouchEnabled());
    EXPECT_TRUE(bubbles.receiveBtn->isBright());
    EXPECT_FALSE(bubbles.doneImg->isVisible());

    // Recounts the badge. Only the stars have reached their tier, so it shows 1.
    p->getAchievements();
    EXPECT_TRUE(p->achievementNumBg->isVisible());
    EXPECT_EQ(text(p->achievementNumBg, "AchievementNum"), "1");
}

TEST_F(AchievementsTab, ASwitchToTheTabRebuildsTheListAndClosingItKeepsTheRows) {
    counters(45, 0, 0, 0, 0, 1);
    auto p = panel();
    openTab();
    // Holding the old row keeps it alive, so a rebuilt row cannot get the same address and the
    // comparison at the end means something.
    auto first = row(2).node;
    tap(p->achievementBtn);
    wait(0.3);
    EXPECT_FALSE(p->sideDlgActive);
    EXPECT_EQ(row(2).node, first) << "closing leaves the rows as they are";
    EXPECT_TRUE(first->getParent());
    // Opens the panel on settings, so that the next tap on achievements is a switch on an open
    // panel and not an opening.
    tap(p->settingBtn);
    wait(0.3);
    tap(p->achievementBtn);
    wait(0.3);
    EXPECT_NE(row(2).node, first) << "the switch built the list again";
    EXPECT_FLOAT_EQ(p->getPositionX(), p->openPoint().x) << "without moving the panel";
    EXPECT_TRUE(p->achievementPanel->isVisible());
    EXPECT_FALSE(p->settingPanel->isVisible());
}

TEST_F(AchievementsTab, TheMapsBadgeCountsTheReachedTiersWhenTheMapIsBuilt) {
    EXPECT_FALSE(panel()->achievementNumBg->isVisible());
    // 600 bubbles pass the first tier's 500 and 12 skills pass 10, which makes two. The states are
    // not updated here: building the map has to count them by itself.
    UserData["ShootBubbleNum"] = 600;
    UserData["UseSkillNum"] = 12;
    enterMap("");
    wait(0.1);
    EXPECT_TRUE(panel()->achievementNumBg->isVisible());
    EXPECT_EQ(text(panel()->achievementNumBg, "AchievementNum"), "2");
}

TEST_F(AchievementsTab, EachRewardIsGivenOnceAndTheClaimIsStoredAtOnce) {
    struct Case {
        const char* name;
        int kind, tier;
        double days;       // Attendence, for kind 7
        const char* field; // what grows, and by how much
        double grows;
    };
    // The tiers are picked for their rewards: on kind 7, tier 1 gives a life for 2 days and tier 5
    // gives 5 diamonds for 7 days.
    const Case cases[] = {
        {"a booster", 2, 1, 1, "ThreeBall", 1},
        {"diamonds", 7, 5, 7, "Gold", 5},
        {"a life", 7, 1, 2, "Life", 1},
    };
    for (const Case& c : cases) {
        startScenes({720, 1280});
        prepareWorld();
        openMap();
        // The tier goes in before counters(), which computes the states for the tier it finds.
        UserData["Achievement" + std::to_string(c.kind)] = c.tier;
        // Leaves room for the life reward, which would be refused with lives full.
        UserData["Life"] = 3;
        counters(45, 0, 0, 0, 0, c.days);
        openTab();
        const double before = UserData.num(c.field);
        auto button = row(c.kind).receiveBtn;
        ASSERT_TRUE(button->isTouchEnabled()) << c.name;
        // However fast the taps come: the button's own, and its handler
        // called again in the same frame.
        tap(button);
        // Goes past the button, so the claim itself must refuse a second time even if the button
        // were still touchable.
        panel()->getReward(c.kind);
        tap(button);
        EXPECT_DOUBLE_EQ(UserData.num(c.field), before + c.grows) << c.name;
        EXPECT_FALSE(button->isVisible()) << c.name;
        EXPECT_TRUE(row(c.kind).check->isVisible()) << c.name;
        if (std::string(c.field) == "Gold") {
            EXPECT_EQ(text(host()->topNode, "TopDiamondNum"), std::to_string(static_cast<int>(before + 5)));
        }

        // The program stops during the row's slide: the claim is there.
        restart();
        // No time is given for the slide, so the new tier and the reward must both have been
        // written at the tap. With only one of them saved, a stop here would lose the reward or
        // let it be claimed twice.
        EXPECT_EQ(UserData.integer("Achievement" + std::to_string(c.kind)), c.tier + 1) << c.name;
        EXPECT_DOUBLE_EQ(UserData.num(c.field), before + c.grows) << c.name;
    }
}

TEST_F(AchievementsTab, ALifeWithLivesFullIsRefusedAndTheRowStaysClaimable) {
    UserData["Achievement7"] = 1;
    // Kind 7 on tier 1 rewards a life, and there is no room for it.
    UserData["Life"] = UserData.num("LifeTotal");
    counters(0, 0, 0, 0, 0, 2);
    openTab();
    tap(row(7).receiveBtn);
    wait(0.1);
    ASSERT_TRUE(host()->infoDlg);
    EXPECT_TRUE(host()->infoDlg->isVisible());
    EXPECT_EQ(UserData.integer("Achievement7"), 1);
    EXPECT_TRUE(row(7).receiveBtn->isVisible());
    // A refusal must leave the rewarded flag unset as well as the tier. If it were set, the claim
    // after losing a life would find the reward already given.
    EXPECT_FALSE(UserData.get(AchievementManager::flagField(7, 1, "Rewarded")).isTrue());

    UserData["Life"] = UserData.num("LifeTotal") - 1;
    wait(0.5);
    // Now one life short, so the same claim goes through and brings Life exactly to full.
    panel()->getReward(7);
    EXPECT_EQ(UserData.integer("Achievement7"), 2);
    EXPECT_DOUBLE_EQ(UserData.num("Life"), UserData.num("LifeTotal"));
}

TEST_F(AchievementsTab, AClaimSlidesTheRowOutAndTheNextTierInAtItsSortedPlace) {
    // Stars: tier 1 (40) and tier 2 (70) both passed with 80; levels 9/10,
    // bubbles 450/500, cats 10/20, days 1/2 and 1/10, skills 0/10.
    counters(80, 9, 450, 0, 10, 1);
    openTab();
    // As fractions: stars 80/40 = 2, levels and bubbles 0.9, cats and kind 7 at 0.5, kind 8 at
    // 0.1, skills 0. Equal values keep the lower kind first.
    const std::vector<int> before{2, 3, 4, 6, 7, 8, 5};
    EXPECT_EQ(order(), before);
    auto old = row(2).node;
    tap(row(2).receiveBtn);
    wait(0.7);
    EXPECT_FALSE(old->getParent()) << "the claimed row has slid out and gone";
    // Stars now at tier 2, 80/70: still first, and its new row has come in.
    EXPECT_EQ(order(), before);
    // Gives the new row time to finish coming in; its place is exact only once the slide has
    // ended.
    wait(0.5);
    expectRowsInOrder("after a claim whose next tier is reached");
    EXPECT_TRUE(row(2).receiveBtn->isTouchEnabled());
    EXPECT_EQ(text(row(2).node, "ProgressLabel"), "80/70");
    ASSERT_TRUE(host()->achievementBoard) << "the tier reached by the claim brings its banner";
    EXPECT_TRUE(host()->achievementBoard->sliding());
    panel()->getAchievements();
    EXPECT_EQ(text(panel()->achievementNumBg, "AchievementNum"), "1") << "the kind still counts";

    // Tier 2 claimed: tier 3 (150) is at 80/150, below levels and bubbles
    // (0.9): the row comes in third, and the two move up.
    tap(row(2).receiveBtn);
    wait(1.2);
    // 80/150 is about 0.53: below 0.9, but just above the 0.5 of cats and kind 7, so the stars
    // land third and not lower.
    EXPECT_EQ(order(), (std::vector<int>{3, 4, 2, 6, 7, 8, 5}));
    expectRowsInOrder("after a claim that sorts the kind down");
    // Nothing has called getAchievements() since the last check, so the claim itself must have
    // recounted the badge.
    EXPECT_FALSE(panel()->achievementNumBg->isVisible()) << "nothing left to claim";
}

TEST_F(AchievementsTab, ClaimingALastTierClosesTheGap) {
    UserData["Achievement7"] = 5;  // its last tier: 7 days for 5 diamonds
    counters(45, 0, 0, 0, 0, 7);
    openTab();
    // Stars stand at 45/40 and kind 7 at 7/7, so the row about to go is second. Its removal leaves
    // a gap with rows below it that have to move up.
    EXPECT_EQ(order().front(), 2);
    tap(row(7).receiveBtn);
    wait(1.2);
    const std::vector<int> after = order();
    EXPECT_EQ(std::count(after.begin(), after.end(), 7), 0);
    EXPECT_EQ(panel()->achievementList.count(7), 0u);
    // Checks places as well as ranks: a row whose rank was lowered but which never moved would
    // fail here.
    expectRowsInOrder("after the last tier");
}

// The panel is scaled to 0.8 on this frame while row places are in the list's own units. A slide
// that mixed the two would end beside its place.
TEST_F(AchievementsTab, OnAFourByThreeFrameTheNewRowLandsOnItsPlace) {
    startScenes({1536, 2048});
    prepareWorld();
    openMap();
    counters(80, 0, 0, 0, 0, 1);
    openTab();
    tap(row(2).receiveBtn);
    wait(1.2);
    expectRowsInOrder("4:3");
    EXPECT_FLOAT_EQ(row(2).node->getPositionX(), panel()->achievementView->getContentSize().width / 2);
}

TEST_F(AchievementsTab, ARebuildDuringTheClaimsPauseShowsTheClaimOnceAndNothingIsLost) {
    counters(45, 0, 0, 0, 0, 1);
    openTab();
    // Taken before the claim, so a reward given again by the rebuild would show as two more.
    const double stock = UserData.num("ThreeBall");
    tap(row(2).receiveBtn);
    // Closed on the mask and opened again before the row has moved.
    releaseOnMask();
    wait(0.25);
    // Opening the tab builds the list again while the first claim's slide is still pending.
    tap(panel()->achievementBtn);
    // Long enough for anything left over from the first claim to run, so a late step that added or
    // removed a row would show in the checks below.
    wait(1.0);
    EXPECT_EQ(UserData.integer("Achievement2"), 2);
    EXPECT_DOUBLE_EQ(UserData.num("ThreeBall"), stock + 1) << "given once";
    ASSERT_TRUE(panel()->achievementList.count(2));
    // The row is already on tier 2, which needs 70. With 45 stars its button shows but cannot be
    // touched.
    EXPECT_EQ(text(row(2).node, "ProgressLabel"), "45/70");
    EXPECT_TRUE(row(2).receiveBtn->isVisible());
    EXPECT_FALSE(row(2).receiveBtn->isTouchEnabled());
    expectRowsInOrder("rebuilt");
}

}  // namespace
}  // namespace testsupport
