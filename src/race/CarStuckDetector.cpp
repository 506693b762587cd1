/*
 * Compares the car's position with a reference point and raises an event when it stays near for
 * too long under drive.
 */
#include "race/CarStuckDetector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane {

using namespace platform;

void CarStuckDetector::Activate() {
  _isActivated = true;
  ResetReference();
}

void CarStuckDetector::ResetReference() {
  const Vector3 p = transform().position();
  _lastPosition = Vector2(p.x, p.y);
  _lastPosTime = runtime().time().time();
  _foceAddedCount = 0;
}

void CarStuckDetector::Update() {
  if (!_isActivated) return;
  const Vector3 p = transform().position();
  if (glm::distance(Vector2(p.x, p.y), _lastPosition) < StuckDistance) {
    if (runtime().time().time() - _lastPosTime > RequiredStuckSecond && _foceAddedCount > RequiredStuckForceCount) {
      // Started afresh before the event, so a car that is still held must pass both limits again.
      ResetReference();
      OnStuckDetected.Raise();
    }
    return;
  }
  ResetReference();
}

}  // namespace orvane
