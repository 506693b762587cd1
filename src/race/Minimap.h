#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class RectTransform;
}

class Car;
class GameplayController;

// The race progress bar: the car's pointer slides from the start to the finish of the level.
class Minimap : public platform::Component {
 public:
  // Bar width minus this is the distance the pointer travels.
  static constexpr float BarMargin = 146.0f;
  // Pointer x (anchored, UI units) at the start line.
  static constexpr float PointerStartX = 78.9f;

  platform::RectTransform* MyCarPointer = nullptr;
  class GameplayController* GameplayController = nullptr;

  // Takes the bar's width, the car's position as start and the current level's finish line.
  void SetTarget(Car* car);
  void Update() override;

  // The pointer's anchored x for a car at carX.
  float PointerX(float carX) const;

 private:
  platform::ObjectRef<Car> _car;
  float _minimapWidth = 0.0f;
  platform::Vector2 _carStartPos{0.0f, 0.0f};
  platform::Vector2 _finishLinePos{0.0f, 0.0f};
  float _miniMapLength = 0.0f;
  float _realRoadLength = 0.0f;
};

}  // namespace orvane
