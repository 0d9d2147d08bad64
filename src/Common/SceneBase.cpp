#include "Common/SceneBase.h"

#include "Common/Action.h"
#include "Common/DataSignals.h"
#include "Common/DlgHost.h"
#include "Conf/Config.h"
#include "engine/core/Input.h"

std::weak_ptr<SceneBase> gCurrentScene;

void SceneBase::startScene() {
    Action::freeClickLock();
    holdHandle(gCurrentScene);
    std::weak_ptr<SceneBase> weak = std::static_pointer_cast<SceneBase>(shared_from_this());
    progressRestored_ = DataSignals::progressRestored.subscribe([weak] {
        if (auto self = weak.lock()) self->restoreProgress();
    });
    if (ui) ui->removeFromParent();
    ui = makeUI();
    if (ui) addChild(ui, Config.integer("UI_ZORDER"));
}

void SceneBase::installBackKey() {
    auto listener = engine::KeyListener::create();
    std::weak_ptr<SceneBase> weak = std::static_pointer_cast<SceneBase>(shared_from_this());
    listener->onKeyReleased = [weak](engine::KeyCode key) {
        auto self = weak.lock();
        if (!self || key != engine::KeyCode::Back || !self->keyboard_enabled) return;
        self->onBackKey();
    };
    addKeyListener(listener);
}

void SceneBase::onExit() {
    progressRestored_.reset();
    auto releases = std::move(releases_);
    releases_.clear();
    for (auto& release : releases) release();
    engine::Layer::onExit();
}

std::shared_ptr<engine::Scene> SceneBase::wrapInScene(const std::shared_ptr<SceneBase>& layer,
                                                      std::shared_ptr<engine::Scene> scene) {
    if (!scene) scene = engine::Scene::create();
    scene->setName(layer->name);
    scene->addChild(layer);
    return scene;
}
