#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Splits a simple polygon outline (either winding, no self-crossing) into convex pieces of at most
// maxCorners corners each, wound counter-clockwise. Returns nothing for a degenerate or self-crossing
// outline. Repeated and collinear points are dropped.
std::vector<std::vector<Vector2>> SplitIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxCorners = 8);

// Signed area: positive when counter-clockwise.
float SignedArea(const std::vector<Vector2>& polygon);

}  // namespace engine
