// Where the level's dialogs wait, stand and leave to, on a 16:9 phone, a
// tall phone and a 4:3 tablet: each fit of the level shows its own visible
// area, and everything placed by the visible origin must land in it (or
// just outside it, for the parked and leaving places) whatever fit the
// game started in.
#include "Frames.h"
#include "BoardScene.h"
#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Common/GlobalData.h"
#include "Common/ScreenFit.h"
#include "Conf/AchievementConfig.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/UILoader.h"
#include "WorldScene/AchievementBoard.h"
#include "GameScene/LevelDlgMotion.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"

namespace {

class LevelDialogFrames : public boardtest::BoardScene, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override { startBoard(GetParam()); }
    // A point of the level layer where the frame shows it, in design units.
    engine::Vec2 shown(engine::Vec2 p) const { return onScreen(p); }
    float left() const { return gVisibleOrigin.x; }
    float bottom() const { return gVisibleOrigin.y; }
    float midX() const { return gVisibleOrigin.x + gVisibleSize.width / 2; }
    float midY() const { return gVisibleOrigin.y + gVisibleSize.height / 2; }
};

TEST_P(LevelDialogFrames, TheOriginIsTheLevelFitsAndTheDialogsPlacesFollowIt) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    const auto* view = engine::Director::instance().getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(gVisibleOrigin, view->getVisibleOrigin()) << "taken again by the level's fit";
    EXPECT_NEAR(gVisibleOrigin.x, 0, 0.01f) << "the level's fixed fits cut nothing";
    EXPECT_NEAR(gVisibleOrigin.y, 0, 0.01f);

    // The win and retry dialogs: in the middle, 88 above half height; parked
    // and leaving, wholly left of the visible area at that same height.
    const float half = gDesignSize.width / 2;  // half the dialogs' width
    const engine::Vec2 centre = shown(LevelDlgMotion::centre());
    EXPECT_NEAR(centre.x, midX(), 0.5f);
    EXPECT_NEAR(centre.y, midY() + 88, 0.5f);
    const engine::Vec2 parked = shown(LevelDlgMotion::parked());
    EXPECT_LE(parked.x + half, left() + 0.5f);
    EXPECT_NEAR(parked.y, centre.y, 0.5f);

    auto dlg = engine::Node::create();
    levelLayer()->addChild(dlg);
    dlg->setPosition(LevelDlgMotion::centre());
    dlg->runAction(LevelDlgMotion::goOut(gVisibleSize.width));
    wait(0.3);
    const engine::Vec2 gone = shown(dlg->getPosition());
    EXPECT_LE(gone.x + half, left() + 0.5f);
    EXPECT_NEAR(gone.y, centre.y, 0.5f) << "it leaves level, as it came";

    // A dialog of the shared motions leaving to the left ends beyond the edge.
    auto other = engine::Node::create();
    levelLayer()->addChild(other);
    other->setPosition(gDesignSize.width / 2, gDesignSize.height / 2);
    other->runAction(Action::getLeftDlgOutAction());
    wait(0.4);
    EXPECT_LE(shown(other->getPosition()).x + half, left() + 0.5f);
}

TEST_P(LevelDialogFrames, TheAchievementBannerAtTheStartComesDownBelowTheTopBar) {
    gAchievementConfig = AchievementConfig::create();
    const AchievementTier* tier = gAchievementConfig.tier(4, 1);
    ASSERT_TRUE(tier);
    auto& state = GlobalData.UserAchievements[4][1];
    state.collected = 0.8 * tier->ObjectAmount;
    state.progress = 0.8;
    enterLevel(testsupport::playableLevel());
    auto hud = boardtest::levelHud();
    hud->showAchievementBoard(true);
    auto board = hud->achievementBoard;
    ASSERT_TRUE(board && board->sliding());
    wait(0.6);  // down, and showing
    auto bg = UILoader::seekNodeByName(board->layout, "Bg");
    auto bar = UILoader::seekNodeByName(hud->topUI, "TopBg");
    ASSERT_TRUE(bg && bar);
    const float bannerTop = bg->convertToWorldSpace({0, bg->getContentSize().height}).y;
    const float barBottom = bar->convertToWorldSpace({0, 0}).y;
    EXPECT_LE(bannerTop, barBottom + 0.5f) << "the goal and the score stay in sight";
    EXPECT_GT(bannerTop, barBottom - 120) << "close under the bar";
    savePicture("level_achievement_banner_" + testsupport::frameName(GetParam()));
    gAchievementConfig = AchievementConfig();
}

INSTANTIATE_TEST_SUITE_P(Frames, LevelDialogFrames, testsupport::phoneTallAndTabletFrames(), testsupport::FrameParamName());

}  // namespace
