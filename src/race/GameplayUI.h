#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/tween/Tween.h"

namespace orvane {

namespace platform {
class CanvasGroup;
class Text;
}  // namespace platform

class Car;
class Minimap;

// The in-race display: the current and next level numbers and the progress bar, which fades in
// when a race starts and out when it ends.
class GameplayUI : public platform::Component {
 public:
  static constexpr float FadeDuration = 0.5f;

  class Minimap* Minimap = nullptr;
  platform::Text* CurrentLevelText = nullptr;
  platform::Text* NextLevelText = nullptr;

  void Start() override;

  void SetTarget(Car* car);
  void SetLevelText(int currentLevel, int nextLevel);
  void LevelStarting();
  void LevelFinished();

  Car* Target() const { return _myCar.Get(); }

 private:
  platform::CanvasGroup* MinimapGroup();

  platform::ObjectRef<Car> _myCar;
  platform::CanvasGroup* _minimapCanvasGroup = nullptr;
  platform::Tween _fade;
};

}  // namespace orvane
