/*
 * Hands the point list to the physics layer as one chain shape, shifted by the collider's offset,
 * and has the shape rebuilt whenever the points or the loop setting change.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

// Listed right to left, so the default segment is solid on top.
EdgeCollider2D::EdgeCollider2D() : _points{{0.5f, 0.0f}, {-0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  _reported = false;
  ShapeChanged();
}

void EdgeCollider2D::SetLoop(bool loop) {
  if (loop == _loop) return;
  _loop = loop;
  _reported = false;
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  if (_points.size() < (_loop ? 3u : 2u)) {
    // Shapes may be built many times, so the error is logged once; new points or a changed loop
    // setting clear the flag and allow another report.
    if (std::exchange(_reported, true)) return;
    runtime().log().Error("EdgeCollider2D on '" + gameObject().name() + "' needs at least " +
                          std::string(_loop ? "3" : "2") + " points; it takes no part in physics");
    return;
  }
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Chain;
  shape.loop = _loop;
  for (const Vector2& p : _points) shape.points.push_back(p + offset());
  out.push_back(std::move(shape));
}

}  // namespace orvane::platform
