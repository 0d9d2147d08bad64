// The map scene itself: made, given its map node and host, and left.
#include "WorldScene/WorldScene.h"

#include "Common/AchievementManager.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/SceneSwitch.h"
#include "Common/ScreenFit.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Lib/Log.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/audio/Audio.h"

std::weak_ptr<WorldScene> gWorldSceneHandler;

// init() is a separate step because InitMap() calls shared_from_this(), which needs the layer to
// be owned by a shared_ptr already; inside the constructor that would throw.
std::shared_ptr<engine::Scene> WorldScene::createScene() {
    auto layer = std::make_shared<WorldScene>();
    auto scene = wrapInScene(layer);
    layer->init();
    return scene;
}

WorldScene::WorldScene() { name = "WorldScene"; }

// Empty when `ui` is unset or is not a WorldSceneUI, so callers test the result.
std::shared_ptr<WorldSceneUI> WorldScene::mapUI() const { return std::dynamic_pointer_cast<WorldSceneUI>(ui); }

std::shared_ptr<DlgHost> WorldScene::makeUI() {
    return WorldSceneUI::create(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void WorldScene::init() {
    if (IsTallFrame()) SwitchToFixedWidthMode(false);
    // Under the frames while they load.
    auto backdrop = engine::ColorLayer::create({128, 196, 120, 255});
    backdrop->setScale(2.f);
    addChild(backdrop, -1);
    holdHandle(gWorldSceneHandler);
    // The map starts when it is built, not when it is entered.
    startScene();
    InitMap();
    updateAchievementFunc();
    // Both managers are initialised before the buttons are refreshed and before onEnter(), whose
    // routing reads their status to choose a dialog.
    SuperSaleManager::InitSuperSale();
    SuperStreakManager::InitSuperStreak();
    if (auto host = mapUI()) host->RefreshFunctionButtons();
}

// Takes over the shared map node, building it first if there is none. The node may still carry
// actions and a parent from an earlier visit, so both are shed before addChild(); the mapNode
// member keeps it alive while it has no parent.
void WorldScene::InitMap() {
    mapNode = Map::instance();
    if (!mapNode) {
        Log::w("WorldScene: no map node was built during loading; building it now");
        BuildMapNode();
        mapNode = Map::instance();
    }
    mapNode->scene = std::static_pointer_cast<WorldScene>(shared_from_this());
    mapNode->stopAllActions();
    mapNode->removeFromParent();
    mapNode->setAnchorPoint({0, 0});
    addChild(mapNode, 10);
    mapNode->addVisibleMap();
    mapNode->updateLvPoints();
}

// achievementNum is set even when the banners are held back. An unset From counts as not coming
// from the title, so the banners show.
void WorldScene::updateAchievementFunc() {
    newAchievements_ = AchievementManager::updateAchievement();
    achievementNum = static_cast<int>(newAchievements_.size());
    if (GlobalData.get("From").text("") != "MainScene")
        if (auto host = mapUI()) host->achievementBoardList(newAchievements_);
}

// --- back key and exit ---------------------------------------------------------

void WorldScene::onBackKey() {
    // Nor while the flag walks: leaving then would leave the walk pending
    // for the next visit.
    auto host = mapUI();
    if (!keyboard_enabled || (ui && ui->dlgNest > 0) || (host && host->forwardMaskLayer)) return;
    GameSaver::saveFloat("MapX", mapNode->getPositionX(), JF::NO_UPLOAD_DATA);
    GameSaver::saveFloat("MapY", mapNode->getPositionY(), JF::NO_UPLOAD_DATA);
    SwitchScene("MainScene");
}

// Stops what the visit left running. Each timer id is zeroed once unscheduled, since 0 means no
// timer, and a repeated exit then skips it. The map node can outlive this scene, so its actions
// are stopped here as well.
void WorldScene::onExit() {
    if (touchNode_) touchNode_->removeAllListeners();
    engine::Audio::instance().stopMusic();
    for (auto* id : {&updateUISchedulerEntry, &updateTimingFunctionsSchedulerEntry, &processFacebookScheduler,
                     &mapFollowEnterLevelEntry}) {
        if (*id) unschedule(*id);
        *id = 0;
    }
    unscheduleUpdate();
    if (mapNode) {
        mapNode->stopAllActions();
        mapNode->removeCurrentLvAnim();
    }
    SceneBase::onExit();
}

// From is set before the switch because the new scene reads it: "RestoreData" takes the same route
// in onEnter() as a start from the title, yet lets the achievement banners show.
void WorldScene::restoreProgress() {
    GlobalData["From"] = "RestoreData";
    SwitchScene("WorldScene");
}

// Only logs; no timer or action is halted here.
void WorldScene::pauseGame() { Log::i("WorldScene: the game loop pauses"); }
void WorldScene::resumeGame() { Log::i("WorldScene: the game loop resumes"); }
