// The map on a 16:9 phone, a tall phone and a 4:3 tablet. The game starts
// in the no-border fit (which cuts a tall phone's sides) and the map then
// takes its own fit; what the map places by the visible origin (the
// follow bounds of the flag's walk, the remembered position, the entry
// dialog, the achievement banner's parking place) must follow the map's
// fit, not the start's.
#include "Frames.h"
#include "MapFixture.h"
#include "Common/GlobalData.h"
#include "Conf/AchievementConfig.h"
#include "WorldScene/AchievementBoard.h"
#include "Lib/UILoader.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/SideDlg.h"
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

INSTANTIATE_TEST_SUITE_P(Frames, MapFrames, testsupport::phoneTallAndTabletFrames(), testsupport::FrameParamName());

}  // namespace
