/*
 * Bridges two scenes: the root layer fits itself to the frame, loads its layout and, after a short
 * delay, builds the scene named in gSwitchScene and hands it to the director. The name is read
 * only once the delay has run out, so gSwitchScene has to hold its final value by then.
 */
#include "LoadingScene/SwitchLoadingScene.h"

#include "Common/Res.h"
#include "Common/SceneSwitch.h"
#include "GameScene/GameScene.h"
#include "Lib/Log.h"
#include "MainScene/MainScene.h"
#include "WorldScene/WorldScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutLoader.h"

std::shared_ptr<engine::Scene> SwitchLoadingScene::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("SwitchLoadingScene");
    auto layer = std::make_shared<SwitchLoadingScene>();
    layer->init();
    scene->addChild(layer);
    return scene;
}

void SwitchLoadingScene::init() {
    // Tall frames enlarge and raise the layer in step with the tall factor: a factor of 0.5 gives
    // scale 1.15 and y 85.
    if (IsTallFrame()) {
        double k = GetTallFactor();
        setScale(static_cast<float>(1 + 0.3 * k));
        setPosition(0, static_cast<float>(170 * k));
        SwitchToFixedWidthMode(false);
    } else {
        SwitchToNoBorderMode();
    }
    addChild(engine::ui::loadLayout(Res::SwitchLoadingSceneUI_csb));
}

void SwitchLoadingScene::onEnter() {
    engine::Layer::onEnter();
    // The pending action holds only a weak pointer, so it does not keep the layer alive and does
    // nothing once the layer is gone.
    std::weak_ptr<SwitchLoadingScene> weak = std::static_pointer_cast<SwitchLoadingScene>(shared_from_this());
    runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock()) self->buildTarget();
                                        })}));
}

void SwitchLoadingScene::buildTarget() {
    std::shared_ptr<engine::Scene> next;
    if (gSwitchScene == "WorldScene") next = WorldScene::createScene();
    else if (gSwitchScene == "GameScene") next = GameScene::createScene();
    else if (gSwitchScene == "MainScene") next = MainScene::createScene();
    if (!next) {
        Log::w("SwitchScene: no scene named \"%s\"; staying on the transition", gSwitchScene.c_str());
        return;
    }
    engine::Director::instance().replaceScene(next);
}
