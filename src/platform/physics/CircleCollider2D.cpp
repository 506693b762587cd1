/*
 * Supplies one circle at the collider's offset and reports each accepted radius change through
 * ShapeChanged.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace orvane::platform {

void CircleCollider2D::SetRadius(float radius) {
  // NaN or infinity leaves the old radius standing; -2 becomes 2.
  if (!std::isfinite(radius)) return;
  _radius = std::fabs(radius);
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Circle;
  shape.center = offset();
  shape.radius = _radius;
  out.push_back(std::move(shape));
}

}  // namespace orvane::platform
