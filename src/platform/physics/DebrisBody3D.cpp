/*
 * Integrates debris pieces directly, without an engine body of their own. Calls between steps
 * either gather force and torque or change the velocities at once; Step then applies the gathered
 * totals, gravity and drag, finds ground under the piece, bounces or lands it, and writes the pose
 * back. Gathered force and torque last for one step. A piece registers with PhysicsWorld when
 * enabled, sleeps after resting for kSleepDelay, and is woken by a new velocity or an accepted
 * push.
 */
#include "platform/physics/DebrisBody3D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace orvane::platform {

namespace {

constexpr float kSleepSpeed = 0.05f;          // m/s
constexpr float kSleepSpin = 3.0f;            // degrees per second
constexpr float kSleepDelay = 0.5f;           // seconds at rest before sleeping
constexpr float kGroundProbe = 50.0f;         // how far below to look for the track
constexpr float kProbeMargin = 0.05f;         // past the step's reach, for rounding

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

DebrisBody3D::~DebrisBody3D() {
  if (_world) _world->UnregisterDebris(*this);
}

void DebrisBody3D::OnEnable() { runtime().Get<PhysicsWorld>().RegisterDebris(*this); }

void DebrisBody3D::OnDisable() {
  if (_world) _world->UnregisterDebris(*this);
}

void DebrisBody3D::SetVelocity(const Vector3& velocity) {
  if (!Finite(velocity)) return;
  _velocity = velocity;
  WakeUp();
}

void DebrisBody3D::SetAngularVelocity(const Vector3& degreesPerSecond) {
  if (!Finite(degreesPerSecond)) return;
  _angularVelocity = degreesPerSecond;
  WakeUp();
}

void DebrisBody3D::SetMass(float mass) {
  // The floor keeps the divisions by mass finite: zero or a negative value becomes 0.0001, and a
  // NaN or infinite one leaves the old mass in place.
  if (std::isfinite(mass)) _mass = std::max(1e-4f, mass);
}

void DebrisBody3D::SetInertia(float inertia) {
  if (std::isfinite(inertia)) _inertia = std::max(1e-6f, inertia);
}

void DebrisBody3D::AddForce(const Vector3& force, ForceMode3D mode) {
  if (!Finite(force) || _isKinematic) return;
  switch (mode) {
    case ForceMode3D::Force: _force += force; break;
    // Step divides the gathered force by the mass, so multiplying here makes the acceleration come
    // out the same for light and heavy pieces.
    case ForceMode3D::Acceleration: _force += force * _mass; break;
    case ForceMode3D::Impulse: _velocity += force / _mass; break;
    case ForceMode3D::VelocityChange: _velocity += force; break;
  }
  WakeUp();
}

void DebrisBody3D::AddTorque(const Vector3& torque, ForceMode3D mode) {
  if (!Finite(torque) || _isKinematic) return;
  switch (mode) {
    case ForceMode3D::Force: _torque += torque; break;
    case ForceMode3D::Acceleration: _torque += torque * _inertia; break;
    // Torque over inertia gives radians, while the stored spin is in degrees, hence the
    // conversion.
    case ForceMode3D::Impulse: _angularVelocity += torque / _inertia * Mathf::RAD2DEG; break;
    case ForceMode3D::VelocityChange: _angularVelocity += torque * Mathf::RAD2DEG; break;
  }
  if (glm::length(_angularVelocity) > _maxAngularVelocity) {
    _angularVelocity = glm::normalize(_angularVelocity) * _maxAngularVelocity;
  }
  WakeUp();
}

void DebrisBody3D::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                     ForceMode3D mode) {
  if (!std::isfinite(force) || !Finite(center) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
  const Vector3 origin = center - Vector3(0, upwardsModifier, 0);
  const Vector3 offset = transform().position() - origin;
  const float distance = glm::length(offset);
  // A radius of zero or less means no limit and no falloff. Otherwise, at distance 3 with radius 4
  // a quarter of the force remains, and a piece beyond the radius is not even woken.
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // A piece right at the centre has no direction of its own and would divide by zero, so it goes
  // straight up.
  const Vector3 direction = distance > 1e-6f ? offset / distance : Vector3(0, 1, 0);
  AddForce(direction * force * falloff, mode);
}

void DebrisBody3D::WakeUp() {
  _sleeping = false;
  _restTime = 0;
}

void DebrisBody3D::Sleep() {
  _sleeping = true;
  _velocity = Vector3(0);
  _angularVelocity = Vector3(0);
}

void DebrisBody3D::Step(float h) {
  if (_isKinematic || _sleeping) {
    // Cleared here too, so that pushes gathered before the piece slept or turned kinematic do not
    // all act at once when it moves again.
    _force = _torque = Vector3(0);
    return;
  }
  Transform& t = transform();
  const bool framed = _frame.Refresh(gameObject());
  Vector3 p = framed ? _frame.Position(t) : t.position();
  const Vector3 gravity = _world ? Vector3(_world->gravity(), 0) : Vector3(0, -9.81f, 0);
  // Velocity is updated before position, so the move below already uses this step's gravity and
  // forces.
  _velocity += h * ((_useGravity ? gravity : Vector3(0)) + _force / _mass);
  // Dividing by 1 + h * drag only shrinks the speed, however large the drag; subtracting a share
  // of it could reverse the motion.
  _velocity *= 1.0f / (1.0f + h * _drag);
  _angularVelocity += h * (_torque / _inertia) * Mathf::RAD2DEG;
  _angularVelocity *= 1.0f / (1.0f + h * _angularDrag);
  if (glm::length(_angularVelocity) > _maxAngularVelocity) {
    _angularVelocity = glm::normalize(_angularVelocity) * _maxAngularVelocity;
  }
  _force = _torque = Vector3(0);

  // A fixed ground height takes precedence and skips the probe. With neither it nor a world there
  // is no ground, and the piece just keeps moving.
  std::optional<float> ground = _groundHeight;
  const Vector3 next = p + h * _velocity;
  if (!ground && _world) {
    // Only a surface this step can reach counts, so the probe stops just below it rather than
    // searching the whole probe depth every step.
    const float top = p.y + _radius;
    // From the piece's top now to its bottom after the move: at y 1 with radius 0.1, falling to
    // 0.9, that is 1.1 - 0.8 + 0.05 = 0.35. A piece rising fast enough gets a negative reach and
    // skips the probe.
    const float reach = top - (next.y - _radius) + kProbeMargin;
    if (reach > 0) ground = _world->GroundBelow(Vector2(p.x, top), std::min(kGroundProbe, reach));
  }
  p = next;
  bool resting = false;
  if (ground && p.y - _radius <= *ground) {
    p.y = *ground + _radius;
    if (_velocity.y < 0) {
      _velocity.y = -_velocity.y * _bounciness;
      const float keep = std::max(0.0f, 1.0f - _friction);
      _velocity.x *= keep;
      _velocity.z *= keep;
      _angularVelocity *= keep;
    }
    // A bounce too small to lift off again is a landing.
    if (_velocity.y < -gravity.y * h * 2) {
      _velocity.y = 0;
      resting = true;
    }
  }

  const float spin = glm::length(_angularVelocity);
  if (spin > 0) {
    // Multiplying on the left turns about the frame's or world's axes rather than the piece's own;
    // normalizing stops rounding from building up over many steps.
    const Quaternion turn = glm::angleAxis(spin * h * Mathf::DEG2RAD, _angularVelocity / spin);
    const Quaternion turned = glm::normalize(turn * (framed ? _frame.Rotation(t) : t.rotation()));
    if (framed) {
      _frame.SetRotation(t, turned);
    } else {
      t.SetRotation(turned);
    }
  }
  if (framed) {
    _frame.SetPosition(t, p);
  } else {
    t.SetPosition(p);
  }

  // The speeds are those left after friction. One step off the ground or too fast starts the delay
  // again, so the slow top of a bounce does not count as rest.
  if (resting && glm::length(_velocity) < kSleepSpeed && spin < kSleepSpin) {
    _restTime += h;
    if (_restTime >= kSleepDelay) Sleep();
  } else {
    _restTime = 0;
  }
}

}  // namespace orvane::platform
