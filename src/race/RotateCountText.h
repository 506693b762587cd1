#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Template.h"

namespace orvane {

namespace platform {
class TextMesh;
}

// The "+10" that pops up over the car for an air rotation. Served by the object pool: it goes
// back to the pool by itself after LifeSeconds of game time.
class RotateCountText : public platform::Component {
 public:
  static constexpr float LifeSeconds = 1.5f;
  static constexpr float HeightAboveCar = 0.5f;
  static constexpr const char* TemplateName = "RotateCountText";

  platform::TextMesh* Text = nullptr;

  // Shows "+" and the count, half a unit above the point.
  void Init(int rotateCount, const platform::Vector2& position);

  // The pooled label: a world-space text object.
  static platform::Template MakeTemplate();

 private:
  platform::Routine ReturnToPool();
  platform::RoutineHandle _returnRoutine = 0;
};

}  // namespace orvane
