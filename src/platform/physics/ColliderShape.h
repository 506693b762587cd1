#pragma once

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Geometry of one collider piece in the collider's own local space, before it is placed on a
// body. Polygons are convex with at most 8 corners (the decomposition happened already).
struct ColliderShape {
  enum class Kind { Circle, Polygon, Chain };
  Kind kind = Kind::Polygon;
  std::vector<Vector2> points;  // polygon corners or chain points
  Vector2 center{0, 0};         // circle
  float radius = 0;             // circle
  bool loop = false;            // chain closes on itself
};

}  // namespace orvane::platform
