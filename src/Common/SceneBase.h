#pragma once
// The root layer of each of the three scenes (title, map, level). A scene is
// an engine scene holding one root layer of a SceneBase class; the layer
// keeps the scene's name and its dialog host `ui`, listens to the back key
// and becomes gCurrentScene when it starts.

#include <memory>
#include <string>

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

    // The map and the level override these.
    virtual void restoreProgress() {}
    virtual void pauseGame() {}
    virtual void resumeGame() {}
    virtual void updateTimingFunctions() {}

    void onExit() override;

    // The engine scene that holds `layer`, named after it (scripted runs read
    // the engine scene's name).
    static std::shared_ptr<engine::Scene> wrapInScene(const std::shared_ptr<SceneBase>& layer,
                                                       std::shared_ptr<engine::Scene> scene = nullptr);

protected:
    // Starting: frees the click lock, makes this layer gCurrentScene and
    // creates `ui` (through makeUI). Each scene calls it when its own rule
    // says (the title and the level when entered, the map when built).
    void startScene();
    virtual std::shared_ptr<DlgHost> makeUI() = 0;

    // Listens to the back key; the release reaches onBackKey while the
    // keyboard switch is on.
    void installBackKey();
    virtual void onBackKey() {}
};
