#pragma once

#include <string>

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
  // A short message over the race (a level that could not be loaded); hidden until shown.
  platform::Text* NoticeText = nullptr;
  static constexpr float NoticeSeconds = 3.0f;

  void Start() override;

  void SetTarget(Car* car);
  void SetLevelText(int currentLevel, int nextLevel);
  void LevelStarting();
  void LevelFinished();
  void ShowNotice(const std::string& text);

  Car* Target() const { return _myCar.Get(); }

 private:
  platform::CanvasGroup* MinimapGroup();
  platform::Routine HideNotice(int serial);

  platform::ObjectRef<Car> _myCar;
  platform::CanvasGroup* _minimapCanvasGroup = nullptr;
  platform::Tween _fade;
  int _noticeSerial = 0;
};

}  // namespace orvane
