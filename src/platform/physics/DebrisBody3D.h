#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/ForceMode3D.h"
#include "platform/physics/ParentFrame.h"

namespace orvane::platform {

class PhysicsWorld;

// A small 3D piece of debris (box splinters, glass shards): a point body with spin that falls,
// bounces on the ground and comes to rest. Effect only: nothing collides with it. It lands on the
// solid static or kinematic track below it, or on a fixed ground height when one is set.
// Stepped with the physics step; angular velocity is degrees per second about world axes.
class DebrisBody3D : public Component {
 public:
  DebrisBody3D() = default;
  ~DebrisBody3D() override;

  Vector3 velocity() const { return _velocity; }
  void SetVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(const Vector3& degreesPerSecond);

  float mass() const { return _mass; }
  void SetMass(float mass);
  // Resistance to spin (one value for every axis).
  float inertia() const { return _inertia; }
  void SetInertia(float inertia);
  float drag() const { return _drag; }
  void SetDrag(float drag) { _drag = drag < 0 ? 0 : drag; }
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag) { _angularDrag = drag < 0 ? 0 : drag; }
  float maxAngularVelocity() const { return _maxAngularVelocity; }
  void SetMaxAngularVelocity(float degreesPerSecond) { _maxAngularVelocity = degreesPerSecond; }
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use) { _useGravity = use; }
  // Kinematic debris is not integrated; it stays where code puts it.
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic) { _isKinematic = kinematic; }
  // Share of the downward speed kept when bouncing, and of the sliding speed lost per bounce.
  float bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness) { _bounciness = bounciness; }
  float friction() const { return _friction; }
  void SetFriction(float friction) { _friction = friction; }
  // Distance from the piece's centre to the ground when it rests.
  float radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius < 0 ? 0 : radius; }
  void SetGroundHeight(float y) { _groundHeight = y; }
  void ClearGroundHeight() { _groundHeight.reset(); }

  void AddForce(const Vector3& force, ForceMode3D mode = ForceMode3D::Force);
  void AddTorque(const Vector3& torque, ForceMode3D mode = ForceMode3D::Force);
  // Pushes away from the centre, falling off linearly to zero at the radius; upwardsModifier
  // moves the centre down so pieces are thrown upwards.
  void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                         ForceMode3D mode = ForceMode3D::Force);

  bool IsSleeping() const { return _sleeping; }
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Step(float h);

  PhysicsWorld* _world = nullptr;
  Vector3 _velocity{0, 0, 0};
  Vector3 _angularVelocity{0, 0, 0};  // degrees per second
  Vector3 _force{0, 0, 0};
  Vector3 _torque{0, 0, 0};
  float _mass = 1;
  float _inertia = 1.0f / 150.0f;  // a 0.2 m cube of mass 1
  float _drag = 0;
  float _angularDrag = 0.05f;
  float _maxAngularVelocity = 401.07f;  // 7 radians per second
  bool _useGravity = true;
  bool _isKinematic = false;
  float _bounciness = 0.3f;
  float _friction = 0.4f;
  float _radius = 0.1f;
  std::optional<float> _groundHeight;
  bool _sleeping = false;
  float _restTime = 0;
  ParentFrame _frame;
};

}  // namespace orvane::platform
