#pragma once
// Scene switching. Every change of scene after the start goes through
// SwitchScene, which picks the fit of the target (ScreenFit.h) and shows the
// short transition scene first.

#include <string>

#include "Common/SceneBase.h"
#include "Common/ScreenFit.h"

// The scene the transition scene is to build.
extern std::string gSwitchScene;
// The product type being bought; -1 for none.
extern int gPurchaseType;

// Sets the run globals of scene switching and of the dialog framework: the
// free click lock, no purchase, no target and no
// current scene. The loading sequence calls it once while it initialises
// the modules; tests call it for a clean start.
void initSceneGlobals();

// The only way between scenes: "MainScene", "WorldScene" or "GameScene".
// Picks the fit for the target, hides the ad banner the target covers,
// records the target and replaces the running scene by the transition
// scene, which builds the target 0.05 s after it is entered. Any other name
// leaves the player on the transition scene (logged).
void SwitchScene(const std::string& name);
