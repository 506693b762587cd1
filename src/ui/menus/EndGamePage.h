#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

// The result page after a race: raises the level after a win and hands control back to the race
// flow when the player continues (or after a short while).
class EndGamePage : public platform::Component {
 public:
  static constexpr float AutoContinueSeconds = 3.0f;

  platform::GameObject* Page = nullptr;
  platform::Text* LevelText = nullptr;
  platform::Button* ContinueButton = nullptr;

  void Start() override;

  // time is the race time in hundredths of a second. onComplete runs once, when the page closes.
  void ShowEndGamePage(bool isLevelPassed, int level, int time, int goldPickedCount, int carRotateCount, int carId,
                       int pickedKeysCount, std::function<void()> onComplete);
  void OnNextButtonClicked();
  void ClosePopup();

  bool IsOpen() const { return _isOpen; }

 private:
  platform::Routine AutoContinue();

  std::function<void()> _onComplete;
  platform::RoutineHandle _autoContinue = 0;
  bool _isOpen = false;
};

}  // namespace orvane
