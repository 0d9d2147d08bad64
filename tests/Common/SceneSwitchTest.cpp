// Switching scenes through the transition scene, and the screen fits each
// target gets on frames of several shapes.
#include <cmath>

#include "Common/Action.h"
#include "Common/DlgBase.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "GameScene/GameScene.h"
#include "LogCapture.h"
#include "MainScene/MainScene.h"
#include "SceneTest.h"
#include "WorldScene/WorldScene.h"
#include "engine/core/Director.h"
#include "engine/render/View.h"

using engine::Size;
using engine::Vec2;

namespace {

engine::Director& director() { return engine::Director::instance(); }
// Gives an empty name when no scene is running, so a comparison fails plainly instead of
// dereferencing null.
std::string runningName() { return director().getRunningScene() ? director().getRunningScene()->getName() : ""; }

class SceneSwitch : public testsupport::SceneTest {};

TEST_F(SceneSwitch, LandsOnTheTargetAfterTheTransitionsTwentiethOfASecond) {
    run(WorldScene::createScene());
    // Weak pointers watch the old scene and its layer without keeping them alive; shared ones
    // would make the expiry checks below fail.
    std::weak_ptr<engine::Scene> old = director().getRunningScene();
    std::weak_ptr<SceneBase> oldLayer = rootLayer();
    int nodeTicks = 0;
    // With interval 0 the timer fires on every frame. That the count is still 1 at the end also
    // shows that the old scene gets no tick on the frame that replaces it.
    rootLayer()->schedule([&](float) { ++nodeTicks; }, 0);
    step();
    ASSERT_EQ(nodeTicks, 1);

    SwitchScene("MainScene");
    EXPECT_EQ(gSwitchScene, "MainScene");
    step();
    EXPECT_EQ(runningName(), "SwitchLoadingScene");
    EXPECT_TRUE(old.expired()) << "the old scene is destroyed when the transition replaces it";
    EXPECT_TRUE(oldLayer.expired());
    // Starts at 1 for the step that entered the transition and also counts the step that lands: 2
    // and 3 still show the transition, 4 shows MainScene. The limit of 30 ends the loop if the
    // target never comes.
    int framesOnTransition = 1;
    while (runningName() == "SwitchLoadingScene" && framesOnTransition < 30) {
        step();
        ++framesOnTransition;
    }
    // Entered at the start of a frame, its 0.05 s delay ends three frames on,
    // and the target takes over at the start of the next.
    EXPECT_EQ(framesOnTransition, 4);
    EXPECT_EQ(runningName(), "MainScene");
    EXPECT_EQ(rootLayer()->name, "MainScene");
    EXPECT_EQ(nodeTicks, 1) << "the old scene's timers died with it";
}

TEST_F(SceneSwitch, EachSceneBecomesCurrentAndIsForgottenWhenItLeaves) {
    for (std::string target : {"WorldScene", "GameScene", "MainScene"}) {
        SwitchScene(target);
        ASSERT_TRUE(stepUntilScene(target)) << target;
        step();
        // The locked pointer lives for one pass of the loop. Held any longer, it would keep the
        // layer alive after its scene had left.
        auto current = gCurrentScene.lock();
        ASSERT_TRUE(current) << target;
        EXPECT_EQ(current->name, target);
        EXPECT_EQ(current, rootLayer());
        ASSERT_TRUE(current->ui);
        EXPECT_EQ(current->ui->getLocalZOrder(), 100);
        EXPECT_TRUE(gButtonTouchable);
    }
    // A copy is needed because gCurrentScene itself changes with the switch, while this one goes
    // on watching the title's layer until it is destroyed.
    std::weak_ptr<SceneBase> title = gCurrentScene;
    SwitchScene("WorldScene");
    step();
    EXPECT_TRUE(title.expired());
    EXPECT_FALSE(gCurrentScene.lock()) << "no current scene while the transition runs";
}

TEST_F(SceneSwitch, EnteringASceneFreesAClickLockLeftHeld) {
    gButtonTouchable = false;
    SwitchScene("GameScene");
    ASSERT_TRUE(stepUntilScene("GameScene"));
    step();
    EXPECT_TRUE(gButtonTouchable);
}

TEST_F(SceneSwitch, AnUnknownNameStaysOnTheTransitionAndSaysSo) {
    testsupport::LogCapture log;
    SwitchScene("ShopScene");
    // Thirty frames are far more than the transition's delay needs, so the target has been looked
    // up by then. The count of 1 below also shows that the message is not repeated on each frame.
    step(30);
    EXPECT_EQ(runningName(), "SwitchLoadingScene");
    EXPECT_EQ(log.count("ShopScene"), 1u);
}

// Both handlers are weak globals, so a lock that fails means the scene's handler is gone. Each
// switch checks the handler of the scene just left.
TEST_F(SceneSwitch, MapAndLevelHandlersLiveWithTheirScenes) {
    SwitchScene("WorldScene");
    ASSERT_TRUE(stepUntilScene("WorldScene"));
    EXPECT_TRUE(gWorldSceneHandler.lock());
    SwitchScene("GameScene");
    ASSERT_TRUE(stepUntilScene("GameScene"));
    step();
    EXPECT_FALSE(gWorldSceneHandler.lock());
    EXPECT_TRUE(gGameSceneHandler.lock());
    SwitchScene("MainScene");
    ASSERT_TRUE(stepUntilScene("MainScene"));
    EXPECT_FALSE(gGameSceneHandler.lock());
}

// --- the fits ---------------------------------------------------------------

struct FitCase {
    // Also becomes part of the test's name, so it may hold just letters, digits and underscores.
    const char* frame;
    Size frameSize;
    const char* target;
    Size designResolution;  // of the view
    Size designSize;        // gDesignSize
    Size visible;
    float offsetX;          // gVisibleOffsetX (0 when no fixed fit ran)
    // Where dialogs wait outside the screen. upDlg is half of 720 across and 1.5 times
    // gDesignSize's height up: 1.5 x 1260 = 1890 for the level on 1080x2340. leftDlg is at -360
    // and half the design resolution's height, there 1560 / 2 = 780, so the two heights can
    // differ.
    Vec2 upDlg, leftDlg;
    Vec2 layer;             // the root layer's position
};

// GoogleTest finds this by the argument's namespace and prints a failing case by frame and target
// instead of as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.frame << " " << c.target; }

class Fits : public testsupport::SceneTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The fits are worked out from the frame's shape, so the case's frame must be in place before
    // the test body switches scenes.
    void SetUp() override { startScenes(GetParam().frameSize); }
};

// The factor grows evenly with height over width, from 0 at 16/9 to 1 at 19.5/9, and goes on past
// 1: (20 - 16) / (19.5 - 16) = 8/7.
constexpr float k8of7 = 8.f / 7.f;  // the tall factor of 1440 x 3200

// Sizes follow from the frame's shape. On 768x1024 a width of 720 shows 720 x 1024 / 768 = 960
// units of height, while a fixed height of 1280 shows 960 of width, and (960 - 720) / 2 gives the
// offset of 120. On tall frames the level's design height is 1280 - 20k and its layer rises by
// 150k, k being the tall factor.
const FitCase kFits[] = {
    // 16:9: no border everywhere but the level, whose fixed height shows the same area.
    {"720x1280", {720, 1280}, "MainScene", {720, 1280}, {720, 1280}, {720, 1280}, 0, {360, 1920}, {-360, 640}, {0, 0}},
    {"720x1280", {720, 1280}, "WorldScene", {720, 1280}, {720, 1280}, {720, 1280}, 0, {360, 1920}, {-360, 640}, {0, 0}},
    {"720x1280", {720, 1280}, "GameScene", {720, 1280}, {720, 1280}, {720, 1280}, 0, {360, 1920}, {-360, 640}, {0, 0}},
    // 4:3: the title and the map cut the top and bottom; the level shows 960 wide, moved right by 120.
    {"768x1024", {768, 1024}, "MainScene", {720, 1280}, {720, 1280}, {720, 960}, 0, {360, 1920}, {-360, 640}, {0, 0}},
    {"768x1024", {768, 1024}, "WorldScene", {720, 1280}, {720, 1280}, {720, 960}, 0, {360, 1920}, {-360, 640}, {0, 0}},
    {"768x1024", {768, 1024}, "GameScene", {960, 1280}, {720, 1280}, {960, 1280}, 120, {360, 1920}, {-360, 640}, {120, 0}},
    // 19.5:9, k = 1: design 720 x 1560; the level's design height is 1260 and its layer is raised by 150.
    {"1080x2340", {1080, 2340}, "MainScene", {720, 1560}, {720, 1560}, {720, 1560}, 0, {360, 2340}, {-360, 780}, {0, 0}},
    {"1080x2340", {1080, 2340}, "WorldScene", {720, 1560}, {720, 1560}, {720, 1560}, 0, {360, 2340}, {-360, 780}, {0, 0}},
    {"1080x2340", {1080, 2340}, "GameScene", {720, 1560}, {720, 1260}, {720, 1560}, 0, {360, 1890}, {-360, 780}, {0, 150}},
    // 20:9, k = 8/7: design 720 x 1600.
    {"1440x3200", {1440, 3200}, "MainScene", {720, 1600}, {720, 1600}, {720, 1600}, 0, {360, 2400}, {-360, 800}, {0, 0}},
    {"1440x3200", {1440, 3200}, "WorldScene", {720, 1600}, {720, 1600}, {720, 1600}, 0, {360, 2400}, {-360, 800}, {0, 0}},
    {"1440x3200", {1440, 3200}, "GameScene", {720, 1600}, {720, 1280 - 20 * k8of7}, {720, 1600}, 0,
     {360, 1.5f * (1280 - 20 * k8of7)}, {-360, 800}, {0, 150 * k8of7}},
};

TEST_P(Fits, TargetGetsItsSizesAndOffsets) {
    const FitCase& c = GetParam();
    SwitchScene(c.target);
    ASSERT_TRUE(stepUntilScene(c.target));
    step();
    auto* view = director().getView();
    const float eps = 1e-3f;
    EXPECT_NEAR(view->getDesignResolutionSize().width, c.designResolution.width, eps);
    EXPECT_NEAR(view->getDesignResolutionSize().height, c.designResolution.height, eps);
    EXPECT_NEAR(gDesignSize.width, c.designSize.width, eps);
    EXPECT_NEAR(gDesignSize.height, c.designSize.height, eps);
    EXPECT_NEAR(gVisibleSize.width, c.visible.width, eps);
    EXPECT_NEAR(gVisibleSize.height, c.visible.height, eps);
    EXPECT_NEAR(gVisibleOffsetX, c.offsetX, eps);
    EXPECT_NEAR(gUpDlgPos.x, c.upDlg.x, eps);
    EXPECT_NEAR(gUpDlgPos.y, c.upDlg.y, eps);
    EXPECT_NEAR(gLeftDlgPos.x, c.leftDlg.x, eps);
    EXPECT_NEAR(gLeftDlgPos.y, c.leftDlg.y, eps);
    auto layer = rootLayer();
    EXPECT_NEAR(layer->getPositionX(), c.layer.x, eps);
    EXPECT_NEAR(layer->getPositionY(), c.layer.y, eps);
    // The origin is the target's fit's: no-border cuts a tall frame's sides
    // and a tablet's top and bottom, the fixed fits cut nothing.
    EXPECT_EQ(gVisibleOrigin, view->getVisibleOrigin());
    // True for the title and the map on the 4:3 frame, where (1280 - 960) / 2 = 160 is cut at the
    // bottom. The level there is 960 wide and so is left out.
    const bool noBorder = c.visible.width == 720 && c.visible.height < 1280;
    EXPECT_NEAR(gVisibleOrigin.x, 0, eps) << "the origin under the target's fit";
    EXPECT_NEAR(gVisibleOrigin.y, noBorder ? 160 : 0, eps);
}

// Names the cases like f720x1280_MainScene. GoogleTest needs each name to be unique, so a frame
// and target pair may stand in the table once.
INSTANTIATE_TEST_SUITE_P(Frames, Fits, ::testing::ValuesIn(kFits), [](const auto& info) {
    return std::string("f") + info.param.frame + "_" + info.param.target;
});

TEST_F(SceneSwitch, TallFactorIsZeroAtSixteenNinthsAndOneAtNineteenAndAHalf) {
    startScenes({720, 1280});
    EXPECT_NEAR(GetTallFactor(), 0, 1e-9);
    EXPECT_FALSE(IsTallFrame());
    startScenes({1080, 2340});
    EXPECT_NEAR(GetTallFactor(), 1, 1e-9);
    EXPECT_TRUE(IsTallFrame());
}

TEST_F(SceneSwitch, TransitionLayerGrowsAndRisesOnATallFrame) {
    startScenes({1080, 2340});
    SwitchScene("WorldScene");
    step();
    ASSERT_EQ(runningName(), "SwitchLoadingScene");
    auto layer = director().getRunningScene()->getChildren().front();
    // These are the transition's values at a tall factor of 1. The step above enters the
    // transition but does not reach the target, whose own fit would replace this one.
    EXPECT_NEAR(layer->getScale(), 1.3f, 1e-5);
    EXPECT_NEAR(layer->getPositionY(), 170.f, 1e-3);
    EXPECT_NEAR(director().getView()->getDesignResolutionSize().height, 1560.f, 1e-3);
}

TEST_F(SceneSwitch, AtSixteenNinthsALevelKeepsTheSameVisibleAreaThroughout) {
    // The transition scene is built inside SwitchScene and sets its own fit.
    SwitchScene("GameScene");
    // Checked before any step, since the transition's fit is already in force when SwitchScene
    // returns.
    EXPECT_EQ(director().getView()->getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(gVisibleSize, (Size{720, 1280}));
    ASSERT_TRUE(stepUntilScene("GameScene"));
    EXPECT_EQ(director().getView()->getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
    // A fixed height of 1280 on a 720x1280 frame gives a width of 720, so the change of policy
    // doesn't move the picture.
    EXPECT_EQ(gVisibleSize, (Size{720, 1280}));
}

// --- dialog scale -------------------------------------------------------------

struct ScaleCase {
    Size frame;
    // title also holds for the map. titleTallRule is the title's scale when GetDlgScale gets true
    // as its second argument.
    float title, level, titleTallRule;
};

TEST_F(SceneSwitch, DialogScaleFollowsTheFrameShape) {
    // Below 16:9 the scales move evenly with height over width, by 0.15 at 4:3: down for the title
    // and the map, up by the same amount for the level. For 3:2 that is 0.15 x (16/9 - 3/2) /
    // (16/9 - 4/3) = 0.09375, hence 0.90625 and 1.09375.
    const ScaleCase cases[] = {
        {{768, 1024}, 0.85f, 1.15f, 0.85f},         // 4:3
        {{720, 1080}, 0.90625f, 1.09375f, 0.90625f}, // 3:2
        {{720, 1280}, 1, 1, 1},                     // 16:9
        {{1080, 2340}, 1, 1, 0.8f},                 // 19.5:9
    };
    for (const auto& c : cases) {
        startScenes(c.frame);
        EXPECT_NEAR(GetDlgScale("MainScene"), c.title, 1e-5) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(GetDlgScale("WorldScene"), c.title, 1e-5);
        EXPECT_NEAR(GetDlgScale("GameScene"), c.level, 1e-5);
        // The flag matters just on the tall frame, where the title drops from 1 to 0.8. The map is
        // asked with the same flag below and keeps its usual scale.
        EXPECT_NEAR(GetDlgScale("MainScene", true), c.titleTallRule, 1e-5);
        EXPECT_NEAR(GetDlgScale("WorldScene", true), c.title, 1e-5);
    }
}

}  // namespace
