#include "GameScene/GameScene.h"

#include "Common/GlobalData.h"
#include "Common/SceneSwitch.h"
#include "GameScene/GameSceneUI.h"

std::weak_ptr<GameScene> gGameSceneHandler;

std::shared_ptr<engine::Scene> GameScene::createScene() {
    auto layer = std::make_shared<GameScene>();
    layer->init();
    return wrapInScene(layer);
}

GameScene::GameScene() { name = "GameScene"; }

void GameScene::init() {
    // On tall frames the level has a shorter design height and is raised by
    // 150k, so touches arrive 150k above the layer's own coordinates.
    if (IsTallFrame()) {
        SwitchToFixedWidthMode(true);
        setPositionY(getPositionY() + static_cast<float>(150 * GetTallFactor()));
    } else {
        SwitchToFixedHeightMode();
    }
    auto backdrop = engine::ColorLayer::create({70, 110, 170, 255});
    backdrop->setScale(2.f);
    addChild(backdrop, -1);
}

void GameScene::onEnter() {
    SceneBase::onEnter();
    startScene();
    holdHandle(gGameSceneHandler);
    AdaptFixHeightScreen(std::static_pointer_cast<engine::Node>(shared_from_this()));
    if (auto hud = gameUI()) hud->addSettingWidget();
    installBackKey();
    keyboard_enabled = true;
}

void GameScene::restoreProgress() {
    GlobalData["From"] = "GameScene";
    SwitchScene("WorldScene");
}

std::shared_ptr<GameSceneUI> GameScene::gameUI() const { return std::dynamic_pointer_cast<GameSceneUI>(ui); }

std::shared_ptr<DlgHost> GameScene::makeUI() {
    return std::make_shared<GameSceneUI>(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void GameScene::onBackKey() {
    // The board's idle gate comes with the board; without one nothing is
    // under way that leaving could cut short.
    if (ui) ui->showQuitDlg();
}
