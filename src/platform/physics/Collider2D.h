#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/ColliderShape.h"

class b2Fixture;

namespace orvane::platform {

class PhysicsWorld;
class Rigidbody2D;

// Base of the 2D colliders. While the collider is enabled on an active object it is part of the
// simulation: a piece of the nearest Rigidbody2D on its object or a parent (placed with its
// transform relative to that body), or static when there is none. Its tag is its object's tag.
class Collider2D : public Component {
 public:
  Collider2D() = default;
  ~Collider2D() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  float friction() const { return _friction; }
  void SetFriction(float friction);
  float bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);
  // Weights the collider in its body's centre of mass and inertia; the body's mass stays the one
  // set on it unless it uses auto mass.
  float density() const { return _density; }
  void SetDensity(float density);
  Vector2 offset() const { return _offset; }
  void SetOffset(const Vector2& offset);

  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // The body this collider belongs to (nearest Rigidbody2D on the object or its parents), or null.
  Rigidbody2D* attachedRigidbody() const;
  // In the simulation now (enabled, active, with a usable shape).
  bool hasShape() const { return !_fixtures.empty(); }
  bool IsTouching(const Collider2D& other) const;
  bool OverlapPoint(const Vector2& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The collider's pieces in its local space, offset included. Log and return nothing for
  // geometry that cannot be simulated.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;
  // Call after a shape property changed; contacts that still touch afterwards carry on.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class ContactTracker;

  bool _isTrigger = false;
  float _friction = 0.4f;
  float _bounciness = 0.0f;
  float _density = 1.0f;
  Vector2 _offset{0, 0};

  PhysicsWorld* _world = nullptr;  // set while registered
  Rigidbody2D* _host = nullptr;    // null: static
  std::vector<b2Fixture*> _fixtures;
  std::uint64_t _serial = 0;
  std::uint64_t _stamp = 0;  // placement relative to the host when the fixtures were built
  // Contact hooks overridden by the components that hear this collider, and what they were
  // read from (component lists, host, tree shape), with the runtime's activity generation
  // when they were last found current.
  unsigned _listenHooks = 0;
  bool _listenKnown = false;
  std::uint64_t _listenActivity = 0;
  std::uint64_t _listenVersion = 0;
  std::uint64_t _listenHostVersion = 0;
  std::uint64_t _listenGeneration = 0;
  const Rigidbody2D* _listenHost = nullptr;
};

}  // namespace orvane::platform
