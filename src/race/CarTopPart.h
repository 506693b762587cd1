#pragma once

#include "platform/core/Component.h"

namespace orvane {

class Car;

// The roof sensor: a trigger on the car's roof. A car lying on its roof on plain ground
// ("Untagged") explodes; one leaning less than 100 degrees, or resting on a tagged object, does not.
class CarTopPart : public platform::Component {
 public:
  static constexpr float MinRollDegrees = 100.0f;
  static constexpr float MaxRollDegrees = 250.0f;

  class Car* Car = nullptr;

  // The roll brought into [0, 360].
  static float NormalizeRoll(float degrees);
  // Strictly between 100 and 250 degrees once normalised.
  static bool IsUpsideDown(float degrees);

  void OnTriggerStay2D(platform::Collider2D& other) override;
};

}  // namespace orvane
