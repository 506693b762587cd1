#include "race/Spinner.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"

namespace orvane {

using namespace platform;

void Spinner::Update() {
  Angle = Mathf::Repeat(Angle + DegreesPerSecond * runtime().time().deltaTime(), 360.0f);
  // Only ever seen, and every coin turns each frame: single precision, one sine and cosine of
  // the half turn for both the turn and the glint.
  const float half = Angle * (Mathf::DEG2RAD * 0.5f);
  const float s = std::sin(half);
  const float c = std::cos(half);
  transform().SetLocalRotation(Quaternion(c, 0.0f, s, 0.0f));  // about the vertical
  if (Glint == nullptr) return;
  const float facing = c * c - s * s;  // cos of the whole turn
  // A sharp swell around the moment the face looks straight at the camera: facing^12.
  const float f4 = facing * facing * (facing * facing);
  const float size = facing > 0.0f ? f4 * f4 * f4 : 0.0f;
  Glint->transform().SetLocalScale(Vector3(size, size, 1.0f));
}

}  // namespace orvane
