/*
 * Spins a physics body by adding torque each frame; without a Rigidbody2D neither step does
 * anything.
 */
#include "race/CarRotater.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane {

void CarRotater::Awake() {
  _body = GetComponent<platform::Rigidbody2D>();
  if (_body) _body->SetCenterOfMass(platform::Vector2(0, 0));
}

void CarRotater::Update() {
  if (_body) _body->AddTorque(Torque, platform::ForceMode2D::Force);
}

}  // namespace orvane
