/*
 * Turns a width and height into a four-cornered polygon around the collider's offset; each
 * accepted resize goes through ShapeChanged.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace orvane::platform {

void BoxCollider2D::SetSize(const Vector2& size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
  _size = Vector2(std::fabs(size.x), std::fabs(size.y));
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  const Vector2 half = _size * 0.5f;
  const Vector2 c = offset();
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Polygon;
  // Counterclockwise from the lower left: size (2, 4) at offset (1, 0) spans (0, -2) to (2, 2).
  shape.points = {c + Vector2(-half.x, -half.y), c + Vector2(half.x, -half.y), c + Vector2(half.x, half.y),
                  c + Vector2(-half.x, half.y)};
  out.push_back(std::move(shape));
}

}  // namespace orvane::platform
