#pragma once
// The root layer of each of the three scenes (title, map, level). A scene is
// an engine scene holding one root layer of a SceneBase class; the layer
// keeps the scene's name and its dialog host `ui`, listens to the back key
// and becomes gCurrentScene when it starts.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Lib/Signal.h"
#include "engine/core/Scene.h"

class DlgHost;

class SceneBase : public engine::Layer {
public:
    // "MainScene", "WorldScene" or "GameScene", set when the layer is built.
    std::string name;
    // The scene's dialog host, made when the scene starts; added to the root
    // layer at UI_ZORDER of Config.
    std::shared_ptr<DlgHost> ui;
    // The back-key switch: the back key is acted on only while it is on. The
    // host turns it off while any dialog is open.
    bool keyboard_enabled = false;

    virtual void enableKeyboard() { keyboard_enabled = true; }
    virtual void disableKeyboard() { keyboard_enabled = false; }

    // After a social login or logout, on the scene that made the popup.
    virtual void processFacebookConnection() {}
    virtual void processFacebookDisconnection() {}

    // The map and the level override these. restoreProgress runs on the
    // started scene when the score server's record has replaced the
    // player's (DataSignals::progressRestored).
    virtual void restoreProgress() {}
    virtual void pauseGame() {}
    virtual void resumeGame() {}
    virtual void updateTimingFunctions() {}
    // A paid sale is over: the map takes its button and dialog away; the
    // other scenes show no sale.
    virtual void stopSuperSale() {}

    void onExit() override;

    // The engine scene that holds `layer`, named after it (scripted runs read
    // the engine scene's name).
    static std::shared_ptr<engine::Scene> wrapInScene(const std::shared_ptr<SceneBase>& layer,
                                                       std::shared_ptr<engine::Scene> scene = nullptr);

protected:
    // Starting: frees the click lock, makes this layer gCurrentScene, listens
    // for a restored progress until it leaves, and creates `ui` (through
    // makeUI). Each scene calls it when its own rule says (the title and the
    // level when entered, the map when built).
    void startScene();
    virtual std::shared_ptr<DlgHost> makeUI() = 0;

    // Points `handle`, a global naming the live scene of its kind
    // (gGameSceneHandler...), at this layer until the layer leaves the
    // stage; from then on it reads as empty, so late callbacks find nothing.
    template <class S>
    void holdHandle(std::weak_ptr<S>& handle) {
        auto self = std::static_pointer_cast<S>(shared_from_this());
        handle = self;
        releases_.push_back([&handle, held = self.get()] {
            if (handle.lock().get() == held) handle.reset();
        });
    }

    // Listens to the back key; the release reaches onBackKey while the
    // keyboard switch is on.
    void installBackKey();
    virtual void onBackKey() {}

private:
    std::vector<std::function<void()>> releases_;
    Subscription progressRestored_;
};

// The running scene's root layer. Held weakly: after its scene is gone it
// reads as empty, so late callbacks (network, native layer) find nothing.
extern std::weak_ptr<SceneBase> gCurrentScene;
