/*
 * Each frame turns the body's velocity into a rolling angle for the wheel model, leaving it alone
 * without a Body or a positive Radius.
 */
#include "race/WheelSpinner.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane {

using namespace platform;

void WheelSpinner::Update() {
  if (Body == nullptr || !(Radius > 0.0f)) return;
  const Vector2 v = Body->velocity();
  const Vector3 right = Body->transform().right();
  // Only speed along the car's own axis counts, so a level car dropping straight down turns
  // nothing.
  const float forward = v.x * right.x + v.y * right.y;
  // Rolling forward (to the right) turns the wheel clockwise.
  _angle = Mathf::Repeat(_angle - forward / Radius * Mathf::RAD2DEG * runtime().time().deltaTime(), 360.0f);
  transform().SetLocalRotation(Rotation::FromAngleZ(_angle));
}

}  // namespace orvane
