#include "race/Spinner.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"

namespace orvane {

using namespace platform;

void Spinner::Update() {
  Angle = Mathf::Repeat(Angle + DegreesPerSecond * runtime().time().deltaTime(), 360.0f);
  transform().SetLocalRotation(Rotation::Euler(0.0f, Angle, 0.0f));
  if (Glint == nullptr) return;
  const float facing = std::cos(Angle * Mathf::DEG2RAD);
  // A sharp swell around the moment the face looks straight at the camera.
  const float size = facing > 0.0f ? std::pow(facing, 12.0f) : 0.0f;
  Glint->transform().SetLocalScale(Vector3(size, size, 1.0f));
}

}  // namespace orvane
