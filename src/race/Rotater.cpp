/*
 * Turns a Rigidbody2D a little further each physics step once StartRotate has been called,
 * reversing at either end of the travel when a Limit is set.
 */
#include "race/Rotater.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"

namespace orvane {

using namespace platform;

void Rotater::Awake() {
  _body = GetComponent<Rigidbody2D>();
  if (_body == nullptr) runtime().log().Error("Rotater '" + gameObject().name() + "' has no Rigidbody2D");
}

void Rotater::FixedUpdate() {
  if (!_isStart || _body == nullptr) return;
  float step = RotateSpeed * runtime().time().fixedDeltaTime();
  if (Limit != 0) {
    if ((direction >= 1 && _rotateSum > static_cast<float>(Limit)) || (direction <= 0 && _rotateSum < 0.0f)) {
      direction = -direction;
    }
    step *= static_cast<float>(direction);
  }
  // Counts travel, not angle: fabs drops both signs, so a negative RotateSpeed still swings
  // between 0 and Limit.
  _rotateSum += std::fabs(step) * static_cast<float>(direction);
  _body->MoveRotation(_body->rotation() + step);
}

}  // namespace orvane
