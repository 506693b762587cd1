/*
 * Ties a game object's transform to one Box2D body and keeps velocity, angle and settings in
 * fields while there is no body. Around a step, SyncFromTransform takes over poses changed by
 * code, BeginStep applies move targets and frozen axes, EndStep undoes the temporary settings, and
 * WriteTransform copies the pose back. The _written fields and _stamp record what was last
 * exchanged, so a change made by code can be told from the body's own writes. Type and centre
 * changes run ApplyMass before RefreshFreeze, as the freeze is anchored at the centre of mass.
 * Public angles are in degrees, stored ones mostly in radians.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace orvane::platform {

namespace {

b2BodyType ToEngine(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(const Vector2& v) { return b2Vec2(v.x, v.y); }
Vector2 FromB2(const b2Vec2& v) { return Vector2(v.x, v.y); }

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  return hash;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (_world) _world->ForgetBody(*this);
}

void Rigidbody2D::OnEnable() { runtime().Get<PhysicsWorld>().RegisterBody(*this); }

void Rigidbody2D::OnDisable() {
  if (_world) _world->UnregisterBody(*this);
}

// ---- engine body -----------------------------------------------------------------------------

void Rigidbody2D::CreateBody(PhysicsWorld& world) {
  const Transform& t = transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  float angle = Rotation::AngleZ(q) * Mathf::DEG2RAD;
  if (_hasAngle) {
    // Keep the accumulated angle across a deactivation unless code turned the object meanwhile.
    if (q == _writtenRotation) {
      angle = _angleRad;
    } else {
      const float current = _angleRad * Mathf::RAD2DEG;
      // Adds only the turn made meanwhile: with 725 degrees stored and the transform now at 15,
      // the difference of 10 gives 735, so the two full turns survive.
      angle = (current + Mathf::DeltaAngle(current, Rotation::AngleZ(q))) * Mathf::DEG2RAD;
    }
  }
  b2BodyDef def;
  def.type = ToEngine(_bodyType);
  // Box2D asserts that a new body's position and angle are finite; the untouched definition puts
  // it at the origin instead.
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle)) {
    def.position.Set(p.x, p.y);
    def.angle = angle;
  } else {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': its transform is not finite; the body starts at the origin");
  }
  if (_bodyType != RigidbodyType2D::Static) {
    def.linearVelocity = ToB2(_velocity);
    def.angularVelocity = _angularVelocityRad;
  }
  def.linearDamping = _drag;
  def.angularDamping = _angularDrag;
  def.gravityScale = _gravityScale;
  // BeginStep relies on this when it returns without setting velocities.
  def.allowSleep = false;
  def.awake = true;
  def.fixedRotation = Frozen(RigidbodyConstraints2D::FreezeRotation);
  def.enabled = _simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _body = world.world().CreateBody(&def);
  // A new body has no pieces yet; what is built on it, or a type change, updates the index.
  _writtenPosition = Vector2(p.x, p.y);
  _writtenAngle = angle;
  _writtenRotation = q;
  _hasAngle = true;
  // Nothing has been written for this body yet, so the first changed pose writes both position and
  // rotation.
  _writeKnown = false;
  _chainTouched = true;
  _stamp = TransformStamp();
}

// Saves velocity and angle for the next CreateBody. The position needs no saving, as CreateBody
// reads it from the transform.
void Rigidbody2D::DestroyBody() {
  if (!_body) return;
  _velocity = FromB2(_body->GetLinearVelocity());
  _angularVelocityRad = _body->GetAngularVelocity();
  _angleRad = _body->GetAngle();
  _hasAngle = true;
  b2World* world = _body->GetWorld();
  // Box2D would destroy the joint along with the body and leave _freezeJoint dangling.
  if (_freezeJoint) world->DestroyJoint(_freezeJoint);
  _freezeJoint = nullptr;
  // Has to run while the fixtures still exist, since DestroyBody frees them.
  if (_world) _world->ForgetFixturesOf(*_body);
  world->DestroyBody(_body);
  _body = nullptr;
}

// Hands over what AddForce and AddTorque queued before there was a body. Without one the sums stay
// queued; with one they are cleared, so they act once.
void Rigidbody2D::ApplyPendingForces() {
  if (!_body) return;
  if (_pendingForce != Vector2(0, 0)) _body->ApplyForceToCenter(ToB2(_pendingForce), true);
  if (_pendingTorque != 0) _body->ApplyTorque(_pendingTorque, true);
  _pendingForce = Vector2(0, 0);
  _pendingTorque = 0;
}

// Sets the engine's mass, centre and inertia from the fixtures and the custom values. It has to
// run again after anything that makes Box2D recompute them from densities, such as SetType,
// SetFixedRotation or a new fixture with density. Without a body it does nothing.
void Rigidbody2D::ApplyMass() {
  if (!_body) return;
  float massSum = 0;
  b2Vec2 weighted(0, 0);
  float inertiaSum = 0;  // about the body origin
  for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData data;
    f->GetMassData(&data);
    massSum += data.mass;
    weighted += data.mass * data.center;
    // GetMassData measures inertia about the body origin, so the values of several fixtures can
    // simply be added.
    inertiaSum += data.I;
  }
  const Vector2 derivedCenter = massSum > 0 ? FromB2(weighted) / massSum : Vector2(0, 0);
  // Without a fixture that has mass, automatic mass falls back to the set one.
  _autoMass = massSum > 0 ? massSum : _mass;
  const float m = mass();
  if (!_customCenter) _centerOfMass = derivedCenter;
  const Vector2 c = _centerOfMass;
  if (!_customInertia) {
    if (massSum > 0) {
      // Shape inertia about its own centroid, moved to the chosen centre, scaled to the mass.
      const float aboutCentroid = inertiaSum - massSum * glm::dot(derivedCenter, derivedCenter);
      const Vector2 shift = c - derivedCenter;
      // Take a 1 by 1 box of density 1 centred at (1, 0): its inertia about the origin is 1/6 + 1,
      // and taking off the arm of 1 leaves 1/6. With the derived centre kept and a mass of 2, the
      // result is 1/3.
      _inertia = std::max(0.0f, aboutCentroid + massSum * glm::dot(shift, shift)) * (m / massSum);
    } else {
      _inertia = 0;
    }
  }
  // The fields above are updated for other body types too, so the getters have an answer; the
  // engine takes mass data only for dynamic bodies.
  if (_body->GetType() != b2_dynamicBody) return;
  b2MassData data;
  data.mass = m;
  data.center = ToB2(c);
  const float arm = m * glm::dot(c, c);
  // With an inertia of 1 and an arm of 1e8 the float sum is 1e8 again, a case the check below
  // turns into 0.
  data.I = _inertia + arm;
  // The engine takes inertia about the origin and subtracts the arm again; if rounding would
  // leave nothing, the body simply does not turn from torques.
  if (!(_inertia > 0) || !(data.I - arm > 0)) data.I = 0;
  _body->SetMassData(&data);
}

// Drops the old joint, records the centre and angle that EndStep holds frozen axes to, and gives a
// dynamic body with a frozen position axis a new joint there. It must follow each move or centre
// change made by code; otherwise EndStep would pull the body back to the old pose.
void Rigidbody2D::RefreshFreeze() {
  if (!_body) return;
  b2World* world = _body->GetWorld();
  if (_freezeJoint) world->DestroyJoint(_freezeJoint);
  _freezeJoint = nullptr;
  const bool fixedRotation = Frozen(RigidbodyConstraints2D::FreezeRotation);
  if (_body->IsFixedRotation() != fixedRotation) {
    _body->SetFixedRotation(fixedRotation);  // resets the engine's mass data
    ApplyMass();
  }
  // Read after ApplyMass, which can shift the centre.
  _frozenCenter = FromB2(_body->GetWorldCenter());
  _frozenAngle = _body->GetAngle();
  if (_body->GetType() != b2_dynamicBody || !_world) return;
  const bool fx = Frozen(RigidbodyConstraints2D::FreezePositionX);
  const bool fy = Frozen(RigidbodyConstraints2D::FreezePositionY);
  if (!fx && !fy) return;
  // Joints to the static anchor keep contacts and pushes from moving the frozen axes; the
  // anchor still collides with the body (it carries the static colliders).
  if (fx && fy) {
    // A revolute joint pins the point but lets the body turn about it; freezing the rotation is
    // left to the fixed-rotation flag.
    b2RevoluteJointDef def;
    def.Initialize(_world->ground(), _body, _body->GetWorldCenter());
    def.collideConnected = true;
    _freezeJoint = world->CreateJoint(&def);
  } else {
    b2WheelJointDef def;
    // The axis is the direction left free, so a frozen x gives (0, 1). Zero stiffness and damping
    // mean no spring acts along it.
    def.Initialize(_world->ground(), _body, _body->GetWorldCenter(), fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = true;
    _freezeJoint = world->CreateJoint(&def);
  }
}

// Mixes in the version and parent of this object and of each ancestor, so a move further up the
// chain or a change of parent shows too. Stamps are only compared for equality.
std::uint64_t Rigidbody2D::TransformStamp() const {
  std::uint64_t hash = 1469598103934665603ULL;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    o->WatchTransform();  // so the world sees at a glance that no stamp can have changed
    hash = Mix(hash, o->transform().version());
    hash = Mix(hash, reinterpret_cast<std::uintptr_t>(o->parent()));
  }
  return hash;
}

void Rigidbody2D::SyncFromTransform() {
  if (!_body) return;
  const std::uint64_t stamp = TransformStamp();
  if (stamp == _stamp) return;
  _chainTouched = true;
  // Adopted before the checks below, so a transform that is not finite is logged once per change
  // and not at each call.
  _stamp = stamp;
  const Transform& t = transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  float angle = _body->GetAngle();
  // The engine's angle counts whole turns and a quaternion does not. Without a rotation edit the
  // angle is kept as it is; otherwise only the difference is added to it.
  if (q != _writtenRotation) {
    const float current = angle * Mathf::RAD2DEG;
    angle = (current + Mathf::DeltaAngle(current, Rotation::AngleZ(q))) * Mathf::DEG2RAD;
  }
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': its transform is not finite; the body stays");
    return;
  }
  // The chain changed but the pose did not, for instance when only z moved or a parent and child
  // moved in opposite ways. The body and its freeze are left alone.
  if (Vector2(p.x, p.y) == _writtenPosition && angle == _writtenAngle) {
    _writtenRotation = q;
    return;
  }
  _body->SetTransform(b2Vec2(p.x, p.y), angle);
  MovedByCode();
  _writtenPosition = Vector2(p.x, p.y);
  _writtenAngle = angle;
  _writtenRotation = q;
  RefreshFreeze();
}

void Rigidbody2D::MovedByCode() {
  // Static pieces are indexed where they stand; moving ones are read where they are.
  if (_world && _body && _body->GetType() == b2_staticBody) _world->InvalidateIndex();
}

// Copies the body's pose into the transform and keeps z. It does not renew _stamp: SetPosition and
// SetRotation do that afterwards, or the next SyncFromTransform would look at this write as a
// possible move by code.
void Rigidbody2D::WriteTransform() {
  if (!_body) return;
  const Vector2 p = FromB2(_body->GetPosition());
  const float angle = _body->GetAngle();
  if (p == _writtenPosition && angle == _writtenAngle) return;
  Transform& t = transform();
  const bool framed = _frame.Refresh(gameObject());
  const std::uint64_t frameKey = framed ? _frame.key() : 0;
  // Untouched since the last write under the same parents: the half that did not change would
  // be written with the values it already has (a mover that only slides, a wheel hub that only turns).
  const bool untouched = _writeKnown && t.version() == _writeVersion && frameKey == _writeFrameKey;
  // Without parents world and local are one: the Transform's own world calls would come to the
  // same local writes.
  const bool root = !framed && gameObject().parent() == nullptr;
  if (!untouched || p != _writtenPosition) {
    if (framed) {
      _frame.SetPosition(t, Vector3(p.x, p.y, _frame.Position(t).z));
    } else if (root) {
      t.SetLocalPosition(Vector3(p.x, p.y, t.localPosition().z));
    } else {
      t.SetPosition(Vector3(p.x, p.y, t.position().z));
    }
  }
  if (!untouched || angle != _writtenAngle) {
    const Quaternion q = Rotation::FromAngleZ(angle * Mathf::RAD2DEG);
    if (framed) {
      _frame.SetRotation(t, q);
      // Read back instead of keeping q: the stored value can differ slightly after the conversion
      // through the parents, and SyncFromTransform compares exactly.
      _writtenRotation = _frame.Rotation(t);
    } else if (root) {
      t.SetLocalRotation(q);
      _writtenRotation = t.localRotation();
    } else {
      t.SetRotation(q);
      _writtenRotation = t.rotation();
    }
  }
  _writtenPosition = p;
  _writtenAngle = angle;
  _writeKnown = true;
  // Taken after both writes, so they do not count as someone else's touch next time.
  _writeVersion = t.version();
  _writeFrameKey = frameKey;
}

// Turns MovePosition and MoveRotation requests into velocities meant to arrive within this one
// step, and zeroes the speed on frozen axes. EndStep has to follow, as it takes the temporary
// settings back.
void Rigidbody2D::BeginStep(float h) {
  const bool wantsMove = _movePosition || _moveRotation;
  const bool movePosition = _movePosition;
  const bool moveRotation = _moveRotation;
  // A request lasts for one step: if the body is static, not simulated or missing, it is dropped
  // and not kept for later.
  _movePosition = _moveRotation = false;
  if (!_body || !_simulated || _bodyType == RigidbodyType2D::Static) return;
  // Nothing to hold or aim: setting the velocities to themselves would change nothing, as no
  // body ever sleeps.
  if (!wantsMove && _constraints == RigidbodyConstraints2D::None) return;
  b2Vec2 v = _body->GetLinearVelocity();
  float w = _body->GetAngularVelocity();
  const bool fx = Frozen(RigidbodyConstraints2D::FreezePositionX);
  const bool fy = Frozen(RigidbodyConstraints2D::FreezePositionY);
  const bool fr = Frozen(RigidbodyConstraints2D::FreezeRotation);
  if (fx) v.x = 0;
  if (fy) v.y = 0;
  if (fr) w = 0;
  if (wantsMove && h > 0) {
    _moving = true;
    // EndStep puts these back, so a move leaves no speed behind.
    _savedVelocity = FromB2(v);
    _savedAngularVelocity = w;
    const float angle = _body->GetAngle();
    // From 10 to 40 degrees with h = 0.02 this is 30 / 0.02 = 1500 degrees per second, about 26.2
    // radians per second.
    if (moveRotation) w = Mathf::DeltaAngle(angle * Mathf::RAD2DEG, _moveAngle) * Mathf::DEG2RAD / h;
    if (movePosition) {
      // Aim the centre of mass so the origin lands on the target with the step's final angle.
      const b2Vec2 local = _body->GetLocalCenter();
      const float finalAngle = angle + h * w;
      b2Vec2 finalCenter = ToB2(_moveTarget);
      // A centre at the origin (every kinematic body) turns to a zero that leaves the target
      // as it is, unless the target holds a negative zero.
      const bool unturned = local.x == 0 && local.y == 0 && std::isfinite(finalAngle) &&
                            !(finalCenter.x == 0 && std::signbit(finalCenter.x)) &&
                            !(finalCenter.y == 0 && std::signbit(finalCenter.y));
      if (!unturned) finalCenter += b2Mul(b2Rot(finalAngle), local);
      // A centre 0.1 m short of its goal with h = 0.02 gets a speed of 5 m/s.
      v = (1.0f / h) * (finalCenter - _body->GetWorldCenter());
    }
    // Aiming may have given a frozen axis a speed again.
    if (fx) v.x = 0;
    if (fy) v.y = 0;
    if (fr) w = 0;
    if (_bodyType == RigidbodyType2D::Dynamic) {
      if (movePosition) {
        // Gravity and damping would change the aimed speed inside the step, and only dynamic
        // bodies feel them. The fields keep the real values for EndStep.
        _body->SetGravityScale(0);
        _body->SetLinearDamping(0);
      }
      if (moveRotation) _body->SetAngularDamping(0);
    }
  }
  _body->SetLinearVelocity(v);
  _body->SetAngularVelocity(w);
}

// Ends a move first, then puts frozen axes back exactly where RefreshFreeze recorded them, since a
// joint alone can leave a small drift.
void Rigidbody2D::EndStep() {
  if (!_body) return;
  if (_moving) {
    _moving = false;
    _body->SetLinearVelocity(ToB2(_savedVelocity));
    _body->SetAngularVelocity(_savedAngularVelocity);
    _body->SetGravityScale(_gravityScale);
    _body->SetLinearDamping(_drag);
    _body->SetAngularDamping(_angularDrag);
  }
  if (_constraints == RigidbodyConstraints2D::None || _bodyType == RigidbodyType2D::Static || !_simulated) return;
  b2Vec2 c = _body->GetWorldCenter();
  float angle = _body->GetAngle();
  b2Vec2 v = _body->GetLinearVelocity();
  float w = _body->GetAngularVelocity();
  bool moved = false;
  if (Frozen(RigidbodyConstraints2D::FreezePositionX)) {
    moved |= c.x != _frozenCenter.x;
    c.x = _frozenCenter.x;
    v.x = 0;
  }
  if (Frozen(RigidbodyConstraints2D::FreezePositionY)) {
    moved |= c.y != _frozenCenter.y;
    c.y = _frozenCenter.y;
    v.y = 0;
  }
  if (Frozen(RigidbodyConstraints2D::FreezeRotation)) {
    moved |= angle != _frozenAngle;
    angle = _frozenAngle;
    w = 0;
  }
  // SetTransform takes the origin, not the centre. With the centre at (5, 5), a local centre of
  // (1, 0) and an angle of 90 degrees, the origin goes to (5, 4).
  if (moved) _body->SetTransform(c - b2Mul(b2Rot(angle), _body->GetLocalCenter()), angle);
  _body->SetLinearVelocity(v);
  _body->SetAngularVelocity(w);
}

// ---- public API ------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == _bodyType) return;
  _bodyType = type;
  // Force queued under the old type must not act under the new one.
  _pendingForce = Vector2(0, 0);
  _pendingTorque = 0;
  if (type == RigidbodyType2D::Static) {
    _velocity = Vector2(0, 0);
    _angularVelocityRad = 0;
  }
  if (!_body) return;
  const bool wasStatic = _body->GetType() == b2_staticBody;
  _body->SetType(ToEngine(type));  // drops the body's contacts and force accumulators
  if (_world) {
    // Between dynamic and kinematic (the car frozen and let go) no static piece changed.
    if (wasStatic || type == RigidbodyType2D::Static) {
      _world->InvalidateIndex();
    } else {
      _world->InvalidateKinematicIndex();
    }
    // Fresh fixtures make the engine look for the new contacts at the start of the next step.
    for (Collider2D* collider : std::vector<Collider2D*>(_attached)) _world->RebuildCollider(*collider, false);
  }
  // SetType and new fixtures with density make Box2D derive the mass from densities, so the chosen
  // values are put back. The freeze comes after, because it needs the final centre.
  ApplyMass();
  RefreshFreeze();
  // Comes last, so the exit callbacks meet a body whose type, mass and joints are settled.
  if (_world) _world->EndContactsNow(_attached);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == _simulated) return;
  // Stored even without a body; CreateBody passes it on as the enabled state.
  _simulated = simulated;
  if (!_body) return;
  _body->SetEnabled(simulated);
  if (_world && _bodyType == RigidbodyType2D::Static) _world->InvalidateIndex();
  if (_world && _bodyType == RigidbodyType2D::Kinematic) _world->InvalidateKinematicIndex();
  if (!simulated && _world) _world->EndContactsNow(_attached);
}

Vector2 Rigidbody2D::position() const {
  if (_body) return FromB2(_body->GetPosition());
  const Vector3 p = transform().position();
  return Vector2(p.x, p.y);
}

void Rigidbody2D::SetPosition(const Vector2& position) {
  if (!Finite(position)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': position must be finite");
    return;
  }
  // Without a body the transform alone holds the pose, and CreateBody reads it from there.
  if (!_body) {
    Transform& t = transform();
    t.SetPosition(Vector3(position.x, position.y, t.position().z));
    return;
  }
  // The stamp renewed below would hide a transform edit that has not been synced yet, so it is
  // noted first.
  if (TransformStamp() != _stamp) _chainTouched = true;
  _body->SetTransform(ToB2(position), _body->GetAngle());
  MovedByCode();
  WriteTransform();
  _stamp = TransformStamp();
  RefreshFreeze();
}

// Reports the accumulated angle, which can exceed a full turn. Without a body that angle counts
// only while the transform still has the rotation last written; after an outside turn the
// quaternion's own angle is returned.
float Rigidbody2D::rotation() const {
  if (_body) return _body->GetAngle() * Mathf::RAD2DEG;
  const Quaternion q = transform().rotation();
  if (_hasAngle && q == _writtenRotation) return _angleRad * Mathf::RAD2DEG;
  return Rotation::AngleZ(q);
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!Finite(degrees)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': rotation must be finite");
    return;
  }
  if (!_body) {
    transform().SetRotation(Rotation::FromAngleZ(degrees));
    // Remembered beside the quaternion, which cannot tell 725 degrees from 5.
    _angleRad = degrees * Mathf::DEG2RAD;
    _hasAngle = true;
    _writtenRotation = transform().rotation();
    return;
  }
  if (TransformStamp() != _stamp) _chainTouched = true;
  _body->SetTransform(_body->GetPosition(), degrees * Mathf::DEG2RAD);
  MovedByCode();
  WriteTransform();
  _stamp = TransformStamp();
  RefreshFreeze();
}

// Frozen axes read as 0 even if the engine's value still holds some speed there.
Vector2 Rigidbody2D::velocity() const {
  Vector2 v = _body ? FromB2(_body->GetLinearVelocity()) : _velocity;
  if (Frozen(RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (Frozen(RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  return v;
}

void Rigidbody2D::SetVelocity(const Vector2& velocity) {
  if (!Finite(velocity)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': velocity must be finite");
    return;
  }
  Vector2 v = velocity;
  if (Frozen(RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (Frozen(RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  if (_bodyType == RigidbodyType2D::Static) v = Vector2(0, 0);
  // Kept so that a body created later starts with it.
  _velocity = v;
  if (_body) _body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  if (Frozen(RigidbodyConstraints2D::FreezeRotation)) return 0;
  return (_body ? _body->GetAngularVelocity() : _angularVelocityRad) * Mathf::RAD2DEG;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Finite(degreesPerSecond)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': angular velocity must be finite");
    return;
  }
  float w = degreesPerSecond * Mathf::DEG2RAD;
  if (Frozen(RigidbodyConstraints2D::FreezeRotation) || _bodyType == RigidbodyType2D::Static) w = 0;
  _angularVelocityRad = w;
  if (_body) _body->SetAngularVelocity(w);
}

void Rigidbody2D::SetGravityScale(float scale) {
  // Ignored without a log line, unlike a bad position or velocity.
  if (!Finite(scale)) return;
  _gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  if (!Finite(drag)) return;
  // Negative damping would speed the body up, so it becomes 0.
  _drag = std::max(0.0f, drag);
  if (_body) _body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Finite(drag)) return;
  _angularDrag = std::max(0.0f, drag);
  if (_body) _body->SetAngularDamping(_angularDrag);
}

float Rigidbody2D::mass() const { return _useAutoMass ? _autoMass : _mass; }

void Rigidbody2D::SetMass(float mass) {
  if (!Finite(mass)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': mass must be finite");
    return;
  }
  // Kept above zero, as AddForce divides by mass() when there is no body.
  _mass = std::max(1e-4f, mass);
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  _useAutoMass = autoMass;
  ApplyMass();
}

float Rigidbody2D::inertia() const { return _inertia; }

void Rigidbody2D::SetInertia(float inertia) {
  if (!Finite(inertia)) return;
  // Zero is allowed and means that torques do not turn the body. A custom value is used as given
  // and is not scaled when the mass changes.
  _inertia = std::max(0.0f, inertia);
  _customInertia = true;
  ApplyMass();
}

void Rigidbody2D::ResetInertia() {
  // Without a body the old value stays in _inertia until ApplyMass next runs with one.
  _customInertia = false;
  ApplyMass();
}

Vector2 Rigidbody2D::centerOfMass() const { return _centerOfMass; }

void Rigidbody2D::SetCenterOfMass(const Vector2& localCenter) {
  if (!Finite(localCenter)) return;
  _centerOfMass = localCenter;
  _customCenter = true;
  ApplyMass();
  // The joint and _frozenCenter sit at the world centre, which may just have moved.
  RefreshFreeze();
}

void Rigidbody2D::ResetCenterOfMass() {
  _customCenter = false;
  ApplyMass();
  RefreshFreeze();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (_body && _body->GetType() == b2_dynamicBody) return FromB2(_body->GetWorldCenter());
  // Box2D keeps the local centre of static and kinematic bodies at zero, so the chosen one is
  // turned by hand: position (2, 3), 90 degrees and a centre of (1, 0) give (2, 4).
  const float a = rotation() * Mathf::DEG2RAD;
  const Vector2 c = _centerOfMass;
  return position() + Vector2(std::cos(a) * c.x - std::sin(a) * c.y, std::sin(a) * c.x + std::cos(a) * c.y);
}

// Stops motion on the frozen axes, both in the fields and in the body, then freezes at the pose
// the body has now.
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  _constraints = constraints;
  if (Frozen(RigidbodyConstraints2D::FreezePositionX)) _velocity.x = 0;
  if (Frozen(RigidbodyConstraints2D::FreezePositionY)) _velocity.y = 0;
  if (Frozen(RigidbodyConstraints2D::FreezeRotation)) _angularVelocityRad = 0;
  if (!_body) return;
  b2Vec2 v = _body->GetLinearVelocity();
  if (Frozen(RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (Frozen(RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  _body->SetLinearVelocity(v);
  if (Frozen(RigidbodyConstraints2D::FreezeRotation)) _body->SetAngularVelocity(0);
  RefreshFreeze();
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  if (!Finite(force)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': force must be finite");
    return;
  }
  // Static, kinematic and unsimulated bodies drop the force; it is not queued for a later switch.
  if (_bodyType != RigidbodyType2D::Dynamic || !_simulated) return;
  if (!_body) {
    if (mode == ForceMode2D::Force) {
      _pendingForce += force;
    } else {
      // There is no engine body to take the impulse, so it becomes speed at once: 10 on a mass of
      // 2 adds 5 to the velocity CreateBody starts with.
      _velocity += force / mass();
    }
    return;
  }
  if (mode == ForceMode2D::Force) {
    _body->ApplyForceToCenter(ToB2(force), true);
  } else {
    _body->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& worldPoint, ForceMode2D mode) {
  if (!Finite(force) || !Finite(worldPoint)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': force and point must be finite");
    return;
  }
  if (_bodyType != RigidbodyType2D::Dynamic || !_simulated) return;
  if (!_body) {
    // The point is ignored here: the force acts as if at the centre and adds no turn.
    AddForce(force, mode);
    return;
  }
  if (mode == ForceMode2D::Force) {
    _body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
  } else {
    _body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Finite(torque)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': torque must be finite");
    return;
  }
  if (_bodyType != RigidbodyType2D::Dynamic || !_simulated) return;
  if (!_body) {
    if (mode == ForceMode2D::Force) {
      _pendingTorque += torque;
    } else if (_inertia > 0 && !Frozen(RigidbodyConstraints2D::FreezeRotation)) {
      // An angular impulse of 3 on an inertia of 1.5 adds 2 radians per second. The check above
      // keeps a zero inertia out of the division.
      _angularVelocityRad += torque / _inertia;
    }
    return;
  }
  if (mode == ForceMode2D::Force) {
    _body->ApplyTorque(torque, true);
  } else {
    _body->ApplyAngularImpulse(torque, true);
  }
}

void Rigidbody2D::MovePosition(const Vector2& target) {
  if (!Finite(target)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': move target must be finite");
    return;
  }
  // Only recorded here. BeginStep uses it up, and a second call before then replaces the first.
  _movePosition = true;
  _moveTarget = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Finite(degrees)) {
    runtime().log().Error("Rigidbody2D on '" + gameObject().name() + "': move angle must be finite");
    return;
  }
  _moveRotation = true;
  // The turn is worked out in BeginStep, from the angle the body has by then.
  _moveAngle = degrees;
}

Vector2 Rigidbody2D::GetPointVelocity(const Vector2& worldPoint) const {
  if (_body) return FromB2(_body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
  const Vector2 r = worldPoint - worldCenterOfMass();
  // Adds the spin's share, at right angles to the arm: 2 radians per second at r = (0, 1) add (-2,
  // 0).
  return velocity() + _angularVelocityRad * Vector2(-r.y, r.x);
}

// True as soon as one collider attached to this body touches the given one; false while the body
// belongs to no world.
bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
  if (!_world) return false;
  for (const Collider2D* own : _attached) {
    if (_world->IsTouching(*own, collider)) return true;
  }
  return false;
}

}  // namespace orvane::platform
