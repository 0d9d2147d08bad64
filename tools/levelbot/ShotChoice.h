#pragma once
// How the bot picks its shot: every aim the player has (the angles the
// launcher allows, walked by the game's own aim) gives an attach cell; each
// cell is weighed on the board as it stands, for the ready bubble and for
// the waiting one (the swap), and the best is taken. The outcome is never
// predicted beyond the weighing: the real rules resolve the shot.

#include <optional>
#include <vector>

#include "GameScene/BoardGeometry.h"
#include "engine/core/Geometry.h"

class GameLogicObject;

namespace levelbot {

struct Aim {
    engine::Vec2 point;  // where the finger goes, in design space
    Cell attach;         // where the shot will be placed
    double angle = 0;    // degrees from the vertical, to the right positive
    int bounces = 0;     // wall bounces on the way
};

// Where the finger goes for an aim `angle` degrees from the vertical
// (clamped to the launcher's range).
engine::Vec2 aimPoint(GameLogicObject& g, double angle);

// What a shot is made of: a colour, a skill (a skill bubble in the
// launcher, or a bottle's skill loaded on it), the rainbow or the egg.
struct Load {
    enum Kind { Plain, Skill, Rainbow, Egg };
    Kind kind = Plain;
    int colour = -1;
    int skill = 0;  // 1 fire, 2 flash, 3 ice, 4 wind
};

struct Shot {
    Aim aim;
    double value = 0;
    bool swapFirst = false;  // swap the ready and the waiting bubble before the aim
    int bottleFirst = 0;     // load this skill bottle's skill before the aim
};

// The aims the game allows now, one per attach cell (the middle one of the
// angles that reach it), in the order of their angles. Runs the game's aim
// walk, which leaves the dots of the last aim shown; empty when aiming is
// refused.
std::vector<Aim> aims(GameLogicObject& g);

// How much a shot of `load` placed in `cell` does for the level's goal on
// the board as it stands: bursts, drops, kittens and stars, with a shot
// beside a death bubble worth least of all.
double weigh(const GameLogicObject& g, Cell cell, Load load);

// The best shot now, with the ready bubble, the waiting one, or one of
// the `chargedBottles` (skill indexes) loaded, among the aims of at most
// `maxBounces` wall bounces (-1: any) when there is one; nothing when
// aiming is refused.
std::optional<Shot> chooseShot(GameLogicObject& g, const std::vector<int>& chargedBottles = {}, int maxBounces = -1);

// Value below which a shot is one a player never takes (beside a death
// bubble).
inline constexpr double kFatal = -1e6;

}  // namespace levelbot
