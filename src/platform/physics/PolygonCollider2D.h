#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace orvane::platform {

// A solid outline in the object's local space (shifted by the offset), either winding. Concave
// outlines are split into convex pieces of at most 8 corners, which still count as one collider.
// An outline that crosses itself is replaced by its convex hull (with a warning); fewer than 3
// points is refused with an error and the collider stays out of the simulation.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();

  const std::vector<Vector2>& points() const { return _points; }
  void SetPoints(std::vector<Vector2> points);
  // Convex pieces the outline was split into (local space, without the offset).
  const std::vector<std::vector<Vector2>>& pieces() const { return _pieces; }

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  void Decompose();

  std::vector<Vector2> _points;
  std::vector<std::vector<Vector2>> _pieces;
  std::string _error;
  bool _usedHull = false;
  mutable bool _reported = false;  // one line per outline, not one per rebuild
};

}  // namespace orvane::platform
