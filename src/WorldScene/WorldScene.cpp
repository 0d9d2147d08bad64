#include "WorldScene/WorldScene.h"

#include "Common/GlobalData.h"
#include "Common/SceneSwitch.h"
#include "WorldScene/WorldSceneUI.h"

std::weak_ptr<WorldScene> gWorldSceneHandler;

std::shared_ptr<engine::Scene> WorldScene::createScene() {
    auto layer = std::make_shared<WorldScene>();
    auto scene = wrapInScene(layer);
    layer->init();
    return scene;
}

WorldScene::WorldScene() { name = "WorldScene"; }

void WorldScene::init() {
    if (IsTallFrame()) SwitchToFixedWidthMode(false);
    auto backdrop = engine::ColorLayer::create({150, 205, 120, 255});
    backdrop->setScale(2.f);
    addChild(backdrop, -1);
    // The map starts when it is built, not when it is entered.
    startScene();
    holdHandle(gWorldSceneHandler);
}

void WorldScene::restoreProgress() {
    GlobalData["From"] = "RestoreData";
    SwitchScene("WorldScene");
}

std::shared_ptr<DlgHost> WorldScene::makeUI() {
    return std::make_shared<WorldSceneUI>(std::static_pointer_cast<SceneBase>(shared_from_this()));
}
