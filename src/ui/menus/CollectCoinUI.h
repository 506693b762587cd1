#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace orvane {

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class VibrationController;

// The coin fly-in: a handful of coins burst upward, fly to the gold label and the label counts
// up to the new total while the phone buzzes along.
class CollectCoinUI : public platform::Component {
 public:
  static constexpr float CountDelaySeconds = 2.0f;
  static constexpr float CountSeconds = 1.0f;
  static constexpr float CoinSpacingSeconds = 0.05f;
  static constexpr float BurstSeconds = 1.0f;
  static constexpr float FlightSeconds = 1.0f;
  static constexpr int VibrationCount = 6;
  static constexpr float VibrationSpacingSeconds = 0.2f;

  platform::RectTransform* TargetTransform = nullptr;
  platform::GameObject* CollectCoinContainer = nullptr;
  std::vector<platform::RectTransform*> GoldTransforms;
  platform::Text* GoldText = nullptr;

  void Start() override;
  void OnDestroy() override;

  // Counts the label from gold to gold + amount.
  void CollectCoin(int gold, int amount);

  bool IsFlying() const { return _goUpSequence.IsActive(); }
  // The number the label shows while counting.
  int ShownGold() const { return _shownGold; }
  // Buzzes asked for so far, for tools and tests.
  int VibrationsTriggered() const { return _vibrationsTriggered; }

 private:
  platform::Routine Vibrate();

  VibrationController* _vibrationController = nullptr;
  platform::Sequence _goUpSequence;
  platform::Tween _countTween;
  platform::RoutineHandle _vibrate = 0;
  int _shownGold = 0;
  int _vibrationsTriggered = 0;
};

}  // namespace orvane
