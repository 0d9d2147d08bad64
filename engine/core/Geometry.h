#pragma once
// The node tree speaks in the plain value types of engine/math; this header
// brings them to core's users.

#include "engine/math/Geometry.h"
