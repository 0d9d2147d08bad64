#pragma once
// The motion of the level's dialogs that come in from the left (the win
// dialog, the retry dialog): parked left of the visible area, they come to
// the middle in three moves that overshoot a little, and leave to the left
// in one quick move. The middle stands 88 above the visible area's half
// height; on tall frames the level layer is raised by 150k, so every point
// is 150k lower in the layer's space.

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace LevelDlgMotion {

engine::Vec2 parked();
engine::Vec2 centre();
// From where the dialog stands to the centre: 0.16 s to 36 right of it
// (ease-in 1.02), 0.12 s to 4 left of it (ease-out 1.02), 0.08 s onto it
// (ease-in 1.02).
engine::FiniteActionPtr comeIn();
// To (-width, h/2 + 88 above the visible origin) in 0.12 s, ease-out 1.06:
// level, as it came.
engine::FiniteActionPtr goOut(float width);

}  // namespace LevelDlgMotion
