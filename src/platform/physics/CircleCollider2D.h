#pragma once

#include "platform/physics/Collider2D.h"

namespace orvane::platform {

// A circle around the offset; under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace orvane::platform
