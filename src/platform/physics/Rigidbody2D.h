#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/ParentFrame.h"
#include "platform/physics/ForceMode2D.h"
#include "platform/physics/RigidbodyConstraints2D.h"
#include "platform/physics/RigidbodyType2D.h"

class b2Body;
class b2Joint;

namespace orvane::platform {

class Collider2D;
class PhysicsWorld;

// A 2D rigid body on its object; the colliders on the object and its children are its shape.
// Angles are degrees at the API (rotation is the body's own accumulated angle, not wrapped);
// angular velocity is degrees per second; torque is N·m, so a torque changes the angular
// velocity by T·h/I radians per second. The mass is the one set here (1 by default); collider
// densities only shape the centre of mass and inertia, unless useAutoMass is on.
// The body is in the world while the component is enabled on an active object; while it is
// disabled its colliders belong to a body further up, or are static.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _bodyType; }
  // Keeps the velocity (zeroed for Static), clears pending forces, and ends the body's contacts
  // now with exit callbacks; pairs still touching enter again after the next step.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);
  // Off: the body and its colliders leave the simulation (contacts end with exit callbacks).
  bool simulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  Vector2 position() const;
  // Moves the body and its transform at once (a teleport: nothing is pushed on the way).
  void SetPosition(const Vector2& position);
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 velocity() const;
  void SetVelocity(const Vector2& velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  // Linear drag: v *= 1 / (1 + h * drag) every step.
  float drag() const { return _drag; }
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);

  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return _useAutoMass; }
  // On: the mass is the sum of collider area × density (the set mass when they have no area).
  void SetUseAutoMass(bool autoMass);
  // About the centre of mass. Derived from the colliders (scaled to the mass) unless set.
  float inertia() const;
  void SetInertia(float inertia);
  void ResetInertia();
  // Local space. Derived from the colliders unless set; a set centre stays until reset.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(const Vector2& localCenter);
  void ResetCenterOfMass();
  Vector2 worldCenterOfMass() const;

  RigidbodyConstraints2D constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  // Forces act during the next step only; impulses change the velocity at once. Dynamic bodies
  // only; kinematic and static bodies ignore them.
  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(const Vector2& force, const Vector2& worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // For the next step only the body gets the velocity that lands it on the target at the end of
  // the step (gravity and drag ignored), so what rests on it is carried along; its previous
  // velocity comes back afterwards. The last call before a step counts.
  void MovePosition(const Vector2& target);
  void MoveRotation(float degrees);

  Vector2 GetPointVelocity(const Vector2& worldPoint) const;
  bool IsTouching(const Collider2D& collider) const;
  const std::vector<Collider2D*>& attachedColliders() const { return _attached; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class ContactTracker;

  bool Frozen(RigidbodyConstraints2D axis) const { return HasConstraint(_constraints, axis); }
  void CreateBody(PhysicsWorld& world);
  void DestroyBody();
  // Pushes mass, centre and inertia to the engine from the colliders and the settings here.
  void ApplyMass();
  // Rebuilds the joints that hold frozen axes, anchored where the body is now.
  void RefreshFreeze();
  void WriteTransform();
  void MovedByCode();  // after the body was set somewhere
  std::uint64_t TransformStamp() const;
  void SyncFromTransform();
  void BeginStep(float h);
  void EndStep();
  void ApplyPendingForces();

  // Read or written every step come first, so a step touches few cache lines of each body.
  PhysicsWorld* _world = nullptr;
  b2Body* _body = nullptr;
  RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
  RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
  bool _simulated = true;
  // Move-to for the next step.
  bool _movePosition = false;
  bool _moveRotation = false;
  bool _moving = false;
  Vector2 _moveTarget{0, 0};
  float _moveAngle = 0;
  Vector2 _savedVelocity{0, 0};
  float _savedAngularVelocity = 0;
  float _gravityScale = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  // Pose held by the frozen axes (centre of mass, radians).
  Vector2 _frozenCenter{0, 0};
  float _frozenAngle = 0;
  Vector2 _writtenPosition{0, 0};
  float _writtenAngle = 0;
  Quaternion _writtenRotation{1, 0, 0, 0};
  // The transform's version and parents right after the last write-back.
  bool _writeKnown = false;
  std::uint64_t _writeVersion = 0;
  std::uint64_t _writeFrameKey = 0;
  std::uint64_t _stamp = 0;
  std::vector<Collider2D*> _attached;
  bool _placementScaleKnown = false;
  // Something besides the write-back changed the transforms from the body up since the scale
  // was last looked at.
  bool _chainTouched = true;
  ParentFrame _frame;  // for writing the pose back under parents

  b2Joint* _freezeJoint = nullptr;
  std::uint64_t _serial = 0;
  std::uint64_t _placementScaleBits = 0;  // lossy x/y scale when the colliders were last checked

  float _mass = 1.0f;
  bool _useAutoMass = false;
  float _inertia = 0.0f;  // the set one, or the derived one after ApplyMass
  bool _customInertia = false;
  Vector2 _centerOfMass{0, 0};  // the set one, or the derived one after ApplyMass
  bool _customCenter = false;
  float _autoMass = 1.0f;

  // State kept while there is no engine body (before the first enable, while inactive).
  Vector2 _velocity{0, 0};
  float _angularVelocityRad = 0;
  bool _hasAngle = false;
  float _angleRad = 0;  // unwrapped
  Vector2 _pendingForce{0, 0};
  float _pendingTorque = 0;
};

}  // namespace orvane::platform
