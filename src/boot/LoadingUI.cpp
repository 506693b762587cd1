/*
 * Runs the loading page's bar and sizes its splash once at the start. Three chained tweens push
 * values through UpdateLoadingBar, reaching 0.99 after eight seconds. LoadingCompleted cuts them
 * off and fills the bar.
 */
#include "boot/LoadingUI.h"

#include "platform/core/Format.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane {

void LoadingUI::Start() {
  FitSplash();
  UpdateLoadingBar(0.0f);

  auto& tweens = runtime().Get<platform::TweenManager>();
  auto step = [this, &tweens](float from, float to, float seconds) {
    return tweens.To([from] { return from; }, [this](float f) { UpdateLoadingBar(f); }, to, seconds).LinkTo(*this);
  };
  _sequence = tweens.CreateSequence();
  _sequence.Append(step(0.0f, 0.9f, 2.0f)).Append(step(0.9f, 0.95f, 2.0f)).Append(step(0.95f, 0.99f, 4.0f)).LinkTo(*this);
}

void LoadingUI::FitSplash() {
  if (!SplashImage) return;
  const platform::Vector2 canvas = platform::RectTransform::Of(gameObject()).rect().size();
  const platform::Vector2 splash = SplashImage->rect().size();
  if (canvas.y <= 0 || splash.y <= 0) return;
  const float aspect = splash.x / splash.y;
  // The splash covers the canvas and overflows on one axis: a 1000 by 1000 canvas with aspect 2
  // gives 2000 by 1000.
  if (canvas.x / canvas.y < aspect) {
    SplashImage->SetSizeDelta({aspect * canvas.y, canvas.y});
  } else {
    SplashImage->SetSizeDelta({canvas.x, canvas.x / aspect});
  }
}

void LoadingUI::UpdateLoadingBar(float fillAmount) {
  LoadingBar->SetSizeDelta({fillAmount * BarWidth, BarHeight});
  LoadingText->SetText(platform::Format::Concat(platform::Mathf::RoundToInt(fillAmount * 100.0f), "%"));
}

void LoadingUI::LoadingCompleted() {
  // Killed first, or a running tween would overwrite the full bar with its own lower value.
  _sequence.Kill(false);
  UpdateLoadingBar(1.0f);
}

}  // namespace orvane
