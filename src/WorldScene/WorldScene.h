#pragma once
// The world map's root layer, so far without the map itself: it fits the
// screen, starts as the current scene and hosts the map's dialogs. The map
// node, the HUD and the map's own dialogs are added on top of it.

#include "Common/SceneBase.h"

class WorldScene : public SceneBase {
public:
    static std::shared_ptr<engine::Scene> createScene();
    WorldScene();

    // Enters the map anew (From of GlobalData "RestoreData").
    void restoreProgress() override;

protected:
    std::shared_ptr<DlgHost> makeUI() override;

private:
    void init();
};

// The live map scene; empty while no map runs.
extern std::weak_ptr<WorldScene> gWorldSceneHandler;
