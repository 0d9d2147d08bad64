#pragma once
// The short transition scene between two scenes: it fits the screen, shows
// its layout, and 0.05 s after it is entered replaces itself by a new scene
// of the target named in gSwitchScene.

#include "engine/core/Scene.h"

class SwitchLoadingScene : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();

    void onEnter() override;

private:
    void init();
    void buildTarget();
};
