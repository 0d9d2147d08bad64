// The map on a 16:9 phone, a tall phone and a 4:3 tablet. The game starts
// in the no-border fit (which cuts a tall phone's sides) and the map then
// takes its own fit; what the map places by the visible origin (the
// follow bounds of the flag's walk, the remembered position, the entry
// dialog, the achievement banner's parking place) must follow the map's
// fit, not the start's.
#include <cmath>

#include "Frames.h"
#include "MapFixture.h"
#include "Common/GlobalData.h"
#include "Common/TaskMgr.h"
#include "Conf/AchievementConfig.h"
#include "WorldScene/AchievementBoard.h"
#include "Lib/UILoader.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/Task.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"

namespace {

class MapFrames : public testsupport::MapTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        MapTest::SetUp();
        startScenes(GetParam());
        prepareWorld();
    }
    // Level `won` was just won for the first time: the flag walks on.
    void afterAFirstWin(int won) {
        passLevels(won);
        if (gLevelList.has(won + 1)) gLevelList[won + 1].locked = true;
        UserData["FirstEnter"] = false;
        GlobalData["LevelFirstPass"] = true;
        GlobalData["MoveForward"] = true;
        saleInItsPause();
        enterMap("GameScene", "GameWin");
    }
    static std::shared_ptr<engine::Node> find(const std::shared_ptr<engine::Node>& root, const std::string& name) {
        auto n = UILoader::seekNodeByName(root, name);
        EXPECT_TRUE(n) << name;
        return n;
    }
    // The top and bottom edges of a node where it is drawn.
    static float topOf(const std::shared_ptr<engine::Node>& n) {
        return n ? n->convertToWorldSpace({0, n->getContentSize().height}).y : 0;
    }
    static float bottomOf(const std::shared_ptr<engine::Node>& n) { return n ? n->convertToWorldSpace({0, 0}).y : 0; }
    bool entryOpen() const { return host()->enterDlg && host()->enterDlg->isOpen(); }
    float left() const { return gVisibleOrigin.x; }
    float right() const { return gVisibleOrigin.x + gVisibleSize.width; }
};

TEST_P(MapFrames, AfterAWalkTheMapCoversTheViewAndIsRememberedWhereItStands) {
    for (int won : {1, 7, 29}) {
        afterAFirstWin(won);
        wait(3.0);
        ASSERT_TRUE(entryOpen()) << "the walk to " << won + 1 << " ended in its entry";
        const auto* view = engine::Director::instance().getView();
        EXPECT_EQ(gVisibleOrigin, view->getVisibleOrigin()) << "the origin of the map's fit";

        // No strip of sky at either side, and the map within its ends.
        const auto p = map()->getPosition();
        EXPECT_LE(p.x, left() + 0.01f) << "after the walk to " << won + 1;
        EXPECT_GE(p.x + map()->mapWidth, right() - 0.01f);
        EXPECT_LE(p.y, mapScene()->maxMapY() + 0.01f);
        EXPECT_GE(p.y, mapScene()->minMapY() - 0.01f);
        EXPECT_FLOAT_EQ(UserData.num("MapX"), p.x) << "remembered as shown";
        EXPECT_FLOAT_EQ(UserData.num("MapY"), p.y);
        EXPECT_NEAR(p.x, 0, 0.01f) << "the map is as wide as the view";

        // The entry dialog stands in the middle of the view, its ribbon and
        // close button clear of the lives and diamonds bar, its foot on screen.
        auto dlg = host()->enterDlg;
        const auto at = dlg->convertToWorldSpace({0, 0});
        EXPECT_NEAR(at.x, (left() + right()) / 2, 0.5f);
        const float bar = std::min(bottomOf(find(host()->topNode, "LifePlate")),
                                   bottomOf(find(host()->topNode, "DiamondPlate")));
        EXPECT_LT(topOf(find(dlg->layout(), "TitleBand")), bar);
        EXPECT_LT(topOf(find(dlg->layout(), "BtnCancelEnter")), bar);
        EXPECT_GT(bottomOf(find(dlg->layout(), "Bg")), gVisibleOrigin.y);

        // A drag of nothing leaves the map where it is: no jump back.
        const auto mid = engine::Vec2{(left() + right()) / 2, gVisibleOrigin.y + 40};
        host()->enterDlg->cancelEnterBtnClicked();
        wait(0.5);
        touch(Phase::Began, mid);
        step();
        touch(Phase::Moved, mid + engine::Vec2{0, 30});
        step();
        touch(Phase::Moved, mid);
        step();
        touch(Phase::Ended, mid);
        wait(1.0);
        EXPECT_NEAR(map()->getPositionX(), p.x, 0.01f) << "no jump after the walk to " << won + 1;
        run(engine::Scene::create());
    }
}

TEST_P(MapFrames, TheAchievementBannerWaitsJustAboveTheViewAndStopsUnderTheTopBar) {
    UserData["FirstEnter"] = false;
    passLevels(3);
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    // The tier of kind 3 just reached, as after a win.
    gAchievementConfig = AchievementConfig::create();
    UserData["Achievement3"] = 1;
    GlobalData.UserAchievements[3][1] = {
        .achieved = true, .progress = 1, .collected = gAchievementConfig.tier(3, 1)->ObjectAmount};
    host()->achievementBoardList({3});
    auto board = host()->achievementBoard;
    ASSERT_TRUE(board && board->layout);
    const auto at = board->layout->convertToWorldSpace({0, 0});
    EXPECT_NEAR(at.x, (left() + right()) / 2, 0.5f);
    EXPECT_NEAR(at.y, gVisibleOrigin.y + gVisibleSize.height + 102, 0.5f);

    // Down, and showing: it stops under the lives and diamonds bar, which
    // stays readable, and close under it.
    wait(0.6);
    const float bar = std::min(bottomOf(find(host()->topNode, "LifePlate")),
                               bottomOf(find(host()->topNode, "DiamondPlate")));
    const float bannerTop = topOf(find(board->layout, "Bg"));
    EXPECT_LE(bannerTop, bar + 0.5f) << "clear of the bar";
    EXPECT_GT(bannerTop, bar - 60) << "close under the bar";
    EXPECT_GT(bottomOf(find(board->layout, "Bg")), gVisibleOrigin.y) << "on screen";
    // Clear of the side panel's tabs at the right edge: none is hidden
    // under it, however wide the frame.
    auto bg = find(board->layout, "Bg");
    const auto bgLo = bg->convertToWorldSpace({0, 0});
    const auto bgHi = bg->convertToWorldSpace({bg->getContentSize().width, bg->getContentSize().height});
    const auto& panel = host()->sideDlg;
    for (const auto& tab : {panel->messageBtn, panel->socialBtn, panel->achievementBtn, panel->settingBtn}) {
        ASSERT_TRUE(tab);
        const auto lo = tab->convertToWorldSpace({0, 0});
        const auto hi = tab->convertToWorldSpace({tab->getContentSize().width, tab->getContentSize().height});
        const bool apart = hi.x <= bgLo.x || lo.x >= bgHi.x || hi.y <= bgLo.y || lo.y >= bgHi.y;
        EXPECT_TRUE(apart) << tab->getName() << " at " << lo.x << "," << lo.y << " under the banner, which ends at "
                           << bgHi.x << "," << bgLo.y;
    }
    EXPECT_GE(bgHi.x - bgLo.x, 0.6f * bg->getContentSize().width) << "still wide enough to read";
    savePicture("map_achievement_banner_" + testsupport::frameName(GetParam()));
    GlobalData.UserAchievements.clear();
    gAchievementConfig = AchievementConfig();
}

TEST_P(MapFrames, TheEntryDialogsGemTaskStripHoldsWhatItShows) {
    // Each node the strip shows, where it is drawn, must lie within the
    // strip's plate: the levels still to go, and once a task is done, the
    // claim button in its pulse's largest swell.
    UserData["FirstLoginTM"] = kT0 - 1000;
    UserData["FirstEnter"] = false;
    struct Case {
        int level;  // the entry dialog opened
        bool claim;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases{{3, false, {"needlev", "NeedLevTip", "Count", "CountIcon"}},
                                  {6, true, {"ReceiveBtn", "AwardNum", "AwardIcon"}}};
    for (const auto& c : cases) {
        TaskMgr::getInstance().reset();
        passLevels(c.level - 1);
        enterMap("GameScene", "GameQuit");
        wait(0.5);
        host()->doLvEnter(c.level);
        wait(0.8);
        if (host()->task && host()->task->isOpen()) {
            host()->task->OnClickClose();
            wait(0.8);
        }
        auto dlg = host()->enterDlg;
        ASSERT_TRUE(dlg && dlg->isOpen()) << "level " << c.level;
        auto plate = find(dlg->layout(), "StripBg");
        auto button = find(dlg->layout(), "ReceiveBtn");
        ASSERT_TRUE(plate && button);
        ASSERT_TRUE(plate->getParent()->isVisible()) << "the strip at level " << c.level;
        EXPECT_EQ(button->isVisible(), c.claim) << "level " << c.level;
        const auto lo = plate->convertToWorldSpace({0, 0});
        const auto hi = plate->convertToWorldSpace({plate->getContentSize().width, plate->getContentSize().height});
        // Over a whole pulse of the claim button, a second.
        for (int frame = 0; frame < 60; ++frame, step()) {
            for (const char* name : c.shown) {
                auto n = find(dlg->layout(), name);
                if (!n) continue;
                EXPECT_TRUE(n->isVisible() && n->getParent()->isVisible()) << name;
                const auto size = n->getContentSize();
                const auto a = n->convertToWorldSpace({0, 0});
                const auto b = n->convertToWorldSpace({size.width, size.height});
                const bool inside = a.x >= lo.x && b.x <= hi.x && a.y >= lo.y && b.y <= hi.y;
                ASSERT_TRUE(inside) << name << " at level " << c.level << " spans " << a.x << ".." << b.x << " x "
                                    << a.y << ".." << b.y << ", the strip " << lo.x << ".." << hi.x << " x " << lo.y
                                    << ".." << hi.y;
            }
        }
        savePicture("entry_gem_strip_" + std::to_string(c.level) + "_" + testsupport::frameName(GetParam()));
        run(engine::Scene::create());
    }
}

TEST_P(MapFrames, TheSidePanelsBadgesStandWholeOnScreenWithThePanelInAndOut) {
    UserData["FirstEnter"] = false;
    passLevels(3);
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    const auto& panel = host()->sideDlg;
    ASSERT_TRUE(panel && panel->achievementNumBg && panel->messageNumBg);
    // Where they stand, not what they count: both shown.
    panel->achievementNumBg->setVisible(true);
    panel->messageNumBg->setVisible(true);
    const float top = gVisibleOrigin.y + gVisibleSize.height;
    for (const char* state : {"in", "out"}) {
        if (std::string(state) == "out") {
            tap(panel->achievementBtn);
            wait(0.6);
            ASSERT_TRUE(panel->sideDlgActive);
        }
        for (const auto& badge : {panel->achievementNumBg, panel->messageNumBg}) {
            const auto lo = badge->convertToWorldSpace({0, 0});
            const auto hi = badge->convertToWorldSpace({badge->getContentSize().width, badge->getContentSize().height});
            EXPECT_GE(lo.x, left()) << badge->getName() << " with the panel " << state;
            EXPECT_LE(hi.x, right()) << badge->getName() << " with the panel " << state;
            EXPECT_LE(hi.y, top) << badge->getName() << " with the panel " << state;
        }
        savePicture("map_side_badges_" + std::string(state) + "_" + testsupport::frameName(GetParam()));
    }
}

TEST_P(MapFrames, TheGemTaskMarkerRidesTheEndOfItsFill) {
    UserData["FirstLoginTM"] = kT0 - 1000;
    UserData["FirstEnter"] = false;
    passLevels(3);
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    auto bar = host()->bar;
    auto head = host()->barHead;
    ASSERT_TRUE(bar && head && host()->GemTask && host()->GemTask->isVisible());
    auto track = find(host()->GemTask, "barTrack");
    ASSERT_TRUE(track);
    const auto len = bar->getContentSize();
    const auto trackLo = track->convertToWorldSpace({0, 0});
    const auto trackHi = track->convertToWorldSpace({track->getContentSize().width, track->getContentSize().height});
    for (double percent : {0.0, 40.0, 100.0}) {
        host()->SetGemTaskPercent(percent);
        const auto end = bar->convertToWorldSpace({len.width * static_cast<float>(percent) / 100, len.height / 2});
        const auto at = head->getParent()->convertToWorldSpace(head->getPosition());
        const auto unit = bar->convertToWorldSpace({1, 0}) - bar->convertToWorldSpace({0, 0});
        const float scale = std::hypot(unit.x, unit.y);
        EXPECT_NEAR(at.x, end.x, 1) << percent << "%";
        EXPECT_NEAR(at.y, end.y, 6 * scale) << percent << "%: the marker at the fill's end";
        // The fill lies on its track, which shows the whole length.
        for (const auto& p : {bar->convertToWorldSpace({0, len.height / 2}), end}) {
            EXPECT_GE(p.y, std::min(trackLo.y, trackHi.y) - 0.5f) << percent << "%";
            EXPECT_LE(p.y, std::max(trackLo.y, trackHi.y) + 0.5f) << percent << "%";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MapFrames, testsupport::phoneTallAndTabletFrames(), testsupport::FrameParamName());

}  // namespace
