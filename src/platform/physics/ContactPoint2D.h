#pragma once

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// One point of a touching pair, seen from the collider that receives the callback.
struct ContactPoint2D {
  Vector2 point{0, 0};
  Vector2 normal{0, 0};  // unit, from the other collider toward ours
  float separation = 0;  // negative while overlapping
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

}  // namespace orvane::platform
