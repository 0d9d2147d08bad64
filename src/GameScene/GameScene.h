#pragma once
// A level's root layer, so far without the level: it fits the screen, starts
// as the current scene, hosts the level's dialogs and builds the settings
// fan. The board, the HUD and the level logic are added on top of it.

#include "Common/SceneBase.h"

class GameSceneUI;

class GameScene : public SceneBase {
public:
    static std::shared_ptr<engine::Scene> createScene();
    GameScene();

    void onEnter() override;
    // Back to the map (From of GlobalData "GameScene").
    void restoreProgress() override;

    std::shared_ptr<GameSceneUI> gameUI() const;

protected:
    std::shared_ptr<DlgHost> makeUI() override;
    void onBackKey() override;

private:
    void init();
};

// The live level scene; empty while no level runs.
extern std::weak_ptr<GameScene> gGameSceneHandler;
