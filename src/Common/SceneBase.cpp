#include "Common/SceneBase.h"

#include "Common/Action.h"
#include "Common/DataSignals.h"
#include "Common/DlgHost.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "engine/core/Input.h"
#include "engine/store/KeyValueStore.h"

std::weak_ptr<SceneBase> gCurrentScene;

namespace {

// A store that was found damaged or cannot be written is told to the player
// once, by the first scene to start after it came up: a log line alone would
// let the progress of a whole play be lost without a word.
void tellStoreNotice(DlgHost& ui) {
    auto notice = engine::KeyValueStore::instance().takeNotice();
    if (!notice.any()) return;
    std::string text;
    if (notice.keptAside) text = gLanguage["StoreKeptAside"];
    if (notice.cannotSave) text += (text.empty() ? "" : "\n") + gLanguage["StoreCannotSave"];
    ui.showInfoDlg(text);
}

}  // namespace

void SceneBase::startScene() {
    Action::freeClickLock();
    holdHandle(gCurrentScene);
    std::weak_ptr<SceneBase> weak = std::static_pointer_cast<SceneBase>(shared_from_this());
    progressRestored_ = DataSignals::progressRestored.subscribe([weak] {
        if (auto self = weak.lock()) self->restoreProgress();
    });
    if (ui) ui->removeFromParent();
    ui = makeUI();
    if (ui) {
        addChild(ui, Config.integer("UI_ZORDER"));
        tellStoreNotice(*ui);
    }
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
