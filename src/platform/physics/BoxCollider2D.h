#pragma once

#include "platform/physics/Collider2D.h"

namespace orvane::platform {

// An axis-aligned rectangle in the object's local space, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return _size; }
  void SetSize(const Vector2& size);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 _size{1, 1};
};

}  // namespace orvane::platform
