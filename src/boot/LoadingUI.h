#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Sequence.h"

namespace orvane::platform {
class RectTransform;
class Text;
}  // namespace orvane::platform

namespace orvane {

// The loading page of the starter scene: a splash that covers the screen and a bar that counts
// up towards 99 % by itself and jumps to 100 % when the boot is done.
class LoadingUI : public platform::Component {
 public:
  static constexpr float BarWidth = 1280.0f;
  static constexpr float BarHeight = 76.5f;

  platform::RectTransform* LoadingBar = nullptr;
  platform::RectTransform* SplashImage = nullptr;
  platform::Text* LoadingText = nullptr;

  void Start() override;
  void UpdateLoadingBar(float fillAmount);
  void LoadingCompleted();

 private:
  void FitSplash();

  platform::Sequence _sequence;
};

}  // namespace orvane
