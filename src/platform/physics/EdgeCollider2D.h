#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace orvane::platform {

// A chain of line segments through the points (object local space, shifted by the offset).
// The chain is one-sided: walking from the first point to the last, the side on your right
// is solid and bodies coming from the left pass through. So a ground surface listed right to left
// carries what lands on it from above; a loop listed counter-clockwise is solid from outside.
// Crossing from one segment to the next is smooth and stays one contact.
class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D();

  const std::vector<Vector2>& points() const { return _points; }
  void SetPoints(std::vector<Vector2> points);
  // Closes the chain from the last point back to the first.
  bool loop() const { return _loop; }
  void SetLoop(bool loop);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vector2> _points;
  bool _loop = false;
  mutable bool _reported = false;
};

}  // namespace orvane::platform
