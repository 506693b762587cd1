#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace orvane {

namespace platform {
class Transform;
}

// Keeps the reward scene alive on its own: spins the backdrop and rocks the reward object.
class CarRewardContainer : public platform::Component {
 public:
  static constexpr float RockSeconds = 1.8f;

  platform::Transform* BackgroundSprite = nullptr;
  platform::Transform* RewardObject = nullptr;
  float DurationToRotate360 = 10.0f;

  void OnDisable() override;
  void Init();

 private:
  platform::Tween _rockTween;
};

}  // namespace orvane
