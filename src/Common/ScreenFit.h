#pragma once
// Screen fit. All positions are in a design space 720 units wide; the three
// fit modes map it onto frames of any aspect and keep the screen globals up
// to date. SwitchScene picks the fit of the scene it switches to; screens and
// dialogs read the frame's shape here to place themselves.
//
// The frame is "tall" when its aspect r = height / width exceeds 16/9; the
// tall factor k = (r - 16/9) / (3.5/9) is 0 at 16:9 and 1 at 19.5:9, and on
// tall frames the design height under the fixed fits is 1280 + 280k.

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// (visible width - design width) / 2 under the fixed fits; only the level
// reads it. 0 until the first fixed fit.
extern float gVisibleOffsetX;
// A copy of gDesignSize taken by the fixed fits, read by the level rules.
extern engine::Size gGameRectSize;

// The frame's aspect, height / width, in pixels as the platform reports it.
double GetFrameAspect();
bool IsTallFrame();
// k, the tall-screen factor (meaningful on tall frames only).
double GetTallFactor();
// How far a level's layer is raised: 150k on tall frames, else 0. Whatever
// is placed by the frame rather than by the layer (touches, the dialogs'
// parking place, the settings fan) takes it off again.
float LevelLayerLift();

// The fit modes. Each sets the design resolution (creating the view when
// there is none) and refreshes gVisibleSize.
void SwitchToNoBorderMode();
// 720 x 1280, or 720 x (1280 + 280k) on tall frames, the whole height shown;
// also refreshes gVisibleOffsetX, gUpDlgPos, gLeftDlgPos and gGameRectSize.
void SwitchToFixedHeightMode();
// On tall frames first sets the height of gDesignSize to 1280 - 20k for a
// level (levelFlag) or 1280 + 280k otherwise; then as fixed height.
void SwitchToFixedWidthMode(bool levelFlag);

// Moves the node right by (visible width - design width) / 2, the visible
// width read from the view now.
void AdaptFixHeightScreen(const std::shared_ptr<engine::Node>& node);
// Moves the node up by the y of gVisibleOrigin.
void AdaptNoBorderBottomPos(const std::shared_ptr<engine::Node>& node);
