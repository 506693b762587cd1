#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Splits a polygon outline into convex pieces the physics engine accepts: ear clipping, then
// neighbouring triangles merged back while they stay convex and within the corner limit.
class PolygonDecomposer {
 public:
  PolygonDecomposer() = delete;

  struct Result {
    std::vector<std::vector<Vector2>> pieces;  // counter-clockwise, each convex
    std::string error;                         // set when nothing usable came out
    bool usedHull = false;                     // the outline crossed itself; its hull was used
  };

  // Accepts either winding. Duplicate and collinear corners are dropped first.
  static Result Decompose(std::span<const Vector2> outline, int maxVertices = 8);

  // Drops repeated and collinear corners (and a closing copy of the first corner).
  static std::vector<Vector2> Clean(std::span<const Vector2> outline);
  static float SignedArea(std::span<const Vector2> polygon);
  static bool IsConvex(std::span<const Vector2> ccwPolygon);
  // Counter-clockwise hull without collinear points.
  static std::vector<Vector2> ConvexHull(std::span<const Vector2> points);
};

}  // namespace orvane::platform
