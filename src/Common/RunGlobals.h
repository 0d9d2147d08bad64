#pragma once
// Run-wide globals that the loading sequence sets and every screen reads.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// The level being entered or played.
extern int gCurrentLevel;
// "BuyLifeDlg" when the map must open the buy-lives dialog on arrival
// from a level; empty otherwise (the map clears it when it acts on it).
extern std::string gOpenDlg;

class FBRankDlg;

// The world-map node and the holder of the friends' ranking: built once by
// the loading sequence and kept alive outside every scene for the run.
extern std::shared_ptr<engine::Node> gMapNode;
extern std::shared_ptr<FBRankDlg> gFBRankDlg;

// Screen globals, in design units: the design size, the visible area under
// the current fit, and where dialogs wait before they move in.
extern engine::Size gDesignSize;
extern engine::Size gVisibleSize;
extern engine::Vec2 gVisibleOrigin;
extern engine::Vec2 gUpDlgPos;
extern engine::Vec2 gLeftDlgPos;

// Back to the values before any loading (tests).
void resetRunGlobals();
