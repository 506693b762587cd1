/*
 * Blows the car up when its roof touches untagged ground while it is upside down.
 */
#include "race/CarTopPart.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "race/Car.h"

namespace orvane {

// For example 725 becomes 5 and -90 becomes 270, while exactly 360 stays 360. A non-finite roll
// counts as upright.
float CarTopPart::NormalizeRoll(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  // Bounded so a huge value cannot spin here for ever.
  degrees = std::fmod(degrees, 3600.0f);
  while (degrees < 0.0f) degrees += 360.0f;
  while (degrees > 360.0f) degrees -= 360.0f;
  return degrees;
}

bool CarTopPart::IsUpsideDown(float degrees) {
  const float roll = NormalizeRoll(degrees);
  return roll > MinRollDegrees && roll < MaxRollDegrees;
}

void CarTopPart::OnTriggerStay2D(platform::Collider2D& other) {
  if (Car == nullptr || !other.CompareTag("Untagged")) return;
  if (IsUpsideDown(Car->transform().localEulerAngles().z)) Car->ExplodeCar();
}

}  // namespace orvane
