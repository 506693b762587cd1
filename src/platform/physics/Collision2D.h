#pragma once

#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/ContactPoint2D.h"

namespace orvane::platform {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// What a collision callback receives. Valid only during the callback.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a static collider
  Collider2D* otherCollider = nullptr;   // our own collider of the pair
  Rigidbody2D* otherRigidbody = nullptr;  // our own body; null for a static collider
  // Velocity of the other body minus ours (centre-of-mass velocities); taken before the solver
  // ran for an enter, current for stay and exit.
  Vector2 relativeVelocity{0, 0};
  // Touching points; empty for an exit.
  std::vector<ContactPoint2D> contacts;

  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
  bool CompareTag(std::string_view tag) const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace orvane::platform
