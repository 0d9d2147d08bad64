#include "MainScene/MainScene.h"

#include "Common/GlobalData.h"
#include "MainScene/MainSceneUI.h"

std::shared_ptr<engine::Scene> MainScene::createScene() {
    auto layer = std::make_shared<MainScene>();
    layer->init();
    return wrapInScene(layer);
}

MainScene::MainScene() { name = "MainScene"; }

void MainScene::init() {
    GlobalData["From"] = "MainScene";
    // A backdrop until the title layout arrives; it covers the whole visible
    // area of every fit.
    auto backdrop = engine::ColorLayer::create({126, 190, 240, 255});
    backdrop->setScale(2.f);
    addChild(backdrop, -1);
}

void MainScene::onEnter() {
    SceneBase::onEnter();
    startScene();
    installBackKey();
    keyboard_enabled = true;
}

std::shared_ptr<DlgHost> MainScene::makeUI() {
    return std::make_shared<MainSceneUI>(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void MainScene::onBackKey() {
    if (!ui || ui->dlgNest > 0) return;
    ui->showQuitDlg();
}
