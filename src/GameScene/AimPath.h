#pragma once
// The aim simulation as a pure function: the path of a shot walked in
// 30-unit steps from the launcher, mirrored at the side walls (x 30 and
// 690), until it meets a bubble that stops it or passes the top line
// (topY + 30, topY being the height of the centres of row 1). It lays the
// guide dots every 60 units and predicts the attach cell, where the shot
// will be placed; the flight never looks for a cell of its own.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "GameScene/BoardGeometry.h"
#include "engine/core/Geometry.h"

struct AimDot {
    engine::Vec2 pos;
    int brokenCount = 0;  // wall bounces before it
};

struct AimWalk {
    std::vector<AimDot> dots;  // in order along the path, nearest first
    std::optional<Cell> hit;   // the first stopping bubble's cell; none at the top line
    Cell attach;               // where the shot will be placed
    Cell walkedAttach;         // the cell one step back, as the walk found it
    int brokenLineCount = 0;   // wall bounces of the whole path
    engine::Vec2 brokenPoint;  // the last bounce point
};

struct AimInput {
    engine::Vec2 start;  // the ready bubble's centre
    engine::Vec2 u;      // unit aim vector, u.y > 0
    float s0 = 0;        // the first dot's distance from the start (the flow's phase)
    float topY = 0;
    bool longAim = false;   // every bounce shows its dots
    std::size_t maxDots = 50;  // the pool's size: no dots beyond it
};

// `blocks(cell)` answers whether the cell holds a bubble that stops the
// path (hidden bubbles let it through).
//
// The walk tests only its sample points, so the cell one step back can be
// a bounce point inside a cell that already holds a bubble, or lie away
// from the bubble it met; landing there would overwrite a bubble or leave
// the shot hanging from nothing. The attach cell is then the free cell next
// to the hit (in row 1 at the top line) nearest to that point.
AimWalk walkAimPath(const AimInput& in, const std::function<bool(Cell)>& blocks);

// One step of `by` along the unit aim vector u, mirrored in x after an odd
// number of bounces. The aim path, the guide dots and the shot in flight all
// move by it, so the dots and the shot follow the path the aim predicted.
engine::Vec2 stepAlong(engine::Vec2 q, engine::Vec2 u, int bounces, float by);
// The cell of a point in the level layer, given topY.
Cell cellAt(float topY, engine::Vec2 p);
// The centre of a cell in the level layer, given topY.
engine::Vec2 cellCentreAt(float topY, Cell c);
