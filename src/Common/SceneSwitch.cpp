/*
 * Chooses the screen fit from the frame's aspect ratio, sets the ad banner, then leaves the
 * target's name for the transition scene that replaces the running one.
 */
#include "Common/SceneSwitch.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "LoadingScene/SwitchLoadingScene.h"
#include "engine/core/Director.h"

std::string gSwitchScene;
int gPurchaseType = -1;

namespace {
constexpr double kWide = 16.0 / 9.0;
}  // namespace

void initSceneGlobals() {
    gButtonTouchable = true;
    gPurchaseType = -1;
    gSwitchScene.clear();
    gCurrentScene.reset();
    gVisibleOffsetX = 0;
    gGameRectSize = {};
}

void SwitchScene(const std::string& name) {
    double r = GetFrameAspect();
    if (name == "GameScene") {
        if (r < kWide) SwitchToNoBorderMode();
        else SwitchToFixedHeightMode();
        Ad::HideBanner(true);
    } else {
        if (name == "WorldScene") Ad::HideBanner();
        // A frame of exactly 16:9 gets no-border here but fixed height for GameScene, whose test
        // is strict.
        if (r <= kWide) SwitchToNoBorderMode();
        else SwitchToFixedHeightMode();
    }
    gSwitchScene = name;
    engine::Director::instance().replaceScene(SwitchLoadingScene::createScene());
}
