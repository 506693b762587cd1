#include "race/MenuCarPose.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "race/Car.h"
#include "race/GameplayController.h"

namespace orvane {

using namespace platform;

float MenuCarPose::DepthAfter(float secondsRacing) {
  if (secondsRacing <= 0) return MenuDepth;
  const float t = std::min(1.0f, secondsRacing / GlideSeconds);
  // Out-quad: it pulls into the lane quickly and settles in without a bump.
  return MenuDepth * (1.0f - t) * (1.0f - t);
}

void MenuCarPose::LateUpdate() {
  if (GameplayController == nullptr) return;
  Car* car = GameplayController->PlayerCar();
  if (car == nullptr) return;
  const float now = runtime().time().time();
  const bool racing = GameplayController->IsLevelStarted();
  if (racing && !_racing) _racingSince = now;
  _racing = racing;
  const float depth = racing ? DepthAfter(now - _racingSince) : MenuDepth;
  Transform& t = car->transform();
  const Vector3 p = t.position();
  // Only z: x and y stay bit for bit what the body wrote, so the body is never moved.
  if (p.z != depth) t.SetPosition(Vector3(p.x, p.y, depth));
}

}  // namespace orvane
