#pragma once

#include <functional>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"
#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

class ConfigController;
class RateUsStarBehaviour;

// The rating prompt: a row of stars; a rating above 3 opens the store page and is remembered
// for good, a lower one thanks the player. The no-thanks control shows after a delay.
class RateUsPopup : public Popup {
 public:
  static constexpr float NoThanksFadeSeconds = 0.5f;
  static constexpr float ThanksFadeSeconds = 1.5f;
  static constexpr float ThanksSeconds = 2.0f;

  std::vector<RateUsStarBehaviour*> _rateUsStars;
  platform::Button* _noThanksButton = nullptr;
  platform::Button* _rateUsButton = nullptr;
  platform::GameObject* _rateUsParentObject = nullptr;
  platform::GameObject* _rateUsThanksObject = nullptr;
  platform::Text* _loveTheGameText = nullptr;
  platform::Text* _tapAStarToRateText = nullptr;
  platform::Text* _noThanksText = nullptr;
  platform::Text* _thanksText = nullptr;
  float _duration = 0.4f;

  void Init(std::function<void()> onComplete);
  void OnRateUsStarClicked(int starId);
  void OnRateButtonClicked();
  void OnNoThanksButtonClicked();

  int RateValue() const { return _rateValue; }

 private:
  platform::Routine NoThanksRoutine();
  platform::Routine ThanksRoutine(std::function<void()> continuation);
  void StopNoThanks();
  void PopTitle(platform::Text* text, std::function<void()> then);
  // The continuation runs once, whichever path closes the prompt.
  static std::function<void()> TakeOnComplete();

  int _rateValue = 0;
  platform::RoutineHandle _noThanksEnumerator = 0;
  // Shared by every prompt, as the race flow's hand-off is.
  static std::function<void()> _onComplete;
  ConfigController* _configController = nullptr;
};

}  // namespace orvane
