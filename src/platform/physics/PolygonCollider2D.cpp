/*
 * Turns an outline into the convex polygon shapes the collider is built from. The split runs when
 * the outline is set, and its pieces, error and hull flag are cached, so BuildShapes can run again
 * without splitting anew.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PolygonDecomposer.h"

namespace orvane::platform {

PolygonCollider2D::PolygonCollider2D() : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {
  Decompose();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  // The pieces must be ready before ShapeChanged, or a rebuild it sets off would read those of the
  // old outline.
  Decompose();
  ShapeChanged();
}

void PolygonCollider2D::Decompose() {
  _pieces.clear();
  _error.clear();
  _usedHull = false;
  _reported = false;
  if (_points.size() < 3) {
    _error = "needs at least 3 points, got " + std::to_string(_points.size());
    return;
  }
  PolygonDecomposer::Result result = PolygonDecomposer::Decompose(_points, 8);
  _pieces = std::move(result.pieces);
  _error = std::move(result.error);
  _usedHull = result.usedHull;
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  const std::string who = "PolygonCollider2D on '" + gameObject().name() + "'";
  // exchange returns the old flag, so the first build after Decompose reports and later ones stay
  // quiet.
  const bool report = !std::exchange(_reported, true);
  if (!_error.empty()) {
    if (report) runtime().log().Error(who + ": " + _error + "; it takes no part in physics");
    return;
  }
  if (_usedHull && report) runtime().log().Warning(who + ": the outline crosses itself; its convex hull is used");
  for (const auto& piece : _pieces) {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Polygon;
    for (const Vector2& p : piece) shape.points.push_back(p + offset());
    out.push_back(std::move(shape));
  }
}

}  // namespace orvane::platform
