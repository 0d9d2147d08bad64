#pragma once
// Readable values in the board tests' failure messages.

#include <ostream>

#include "GameScene/BoardGeometry.h"
#include "engine/core/Geometry.h"

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

inline void PrintTo(const Cell& c, std::ostream* os) { *os << "cell (" << c.row << ", " << c.col << ")"; }
