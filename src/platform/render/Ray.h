/*
 * Walks from an origin along a direction; distances are true lengths only while callers keep
 * direction normalised.
 */
#pragma once

#include "platform/core/MathTypes.h"

namespace orvane::platform {

struct Ray {
  Vector3 origin{0.0f, 0.0f, 0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace orvane::platform
