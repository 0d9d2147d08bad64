#pragma once
// The one place where design units meet Box2D's metres. Box2D is tuned for
// moving objects of 0.1 to 10 m; at 100 design units a metre a bubble is
// 0.5 m across and the level's wall box a few metres wide, and the level's
// gravity of 980 units/s² is the familiar 9.8 m/s².

#include <box2d/b2_math.h>

#include "engine/core/Geometry.h"

namespace engine::physics_units {

inline constexpr float kUnitsPerMetre = 100.f;
inline constexpr float kPi = 3.14159265358979f;

inline float toMetres(float units) { return units / kUnitsPerMetre; }
inline float toUnits(float metres) { return metres * kUnitsPerMetre; }
inline b2Vec2 toMetres(Vec2 v) { return {v.x / kUnitsPerMetre, v.y / kUnitsPerMetre}; }
inline Vec2 toUnits(b2Vec2 v) { return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre}; }

// Node rotation is clockwise degrees; Box2D angles are counter-clockwise radians.
inline float nodeRotationToAngle(float degreesClockwise) { return -degreesClockwise * kPi / 180.f; }
inline float angleToNodeRotation(float radians) { return -radians * 180.f / kPi; }

}  // namespace engine::physics_units
