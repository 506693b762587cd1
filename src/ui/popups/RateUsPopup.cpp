/*
 * Asks for a star rating and hands control back to the caller through a continuation. Init stores
 * it, wires the stars, animates two titles in turn and starts the timer for the no-thanks button.
 * A star click sets _rateValue, and the rate button then branches on it to the store or to a
 * thank-you text. The closing paths obtain the continuation through TakeOnComplete.
 */
#include "ui/popups/RateUsPopup.h"

#include <string>
#include <utility>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferenceStore.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/ConfigController.h"
#include "services/AnalyticsController.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RateUsStarBehaviour.h"

namespace orvane {

using namespace platform;

std::function<void()> RateUsPopup::_onComplete;

// A moved-from std::function has an unspecified value, so the explicit null is what makes a second
// take return empty.
std::function<void()> RateUsPopup::TakeOnComplete() {
  std::function<void()> done = std::move(_onComplete);
  _onComplete = nullptr;
  return done;
}

void RateUsPopup::Init(std::function<void()> onComplete) {
  ControllerManager* hub = ControllerManager::Instance;
  _configController = hub != nullptr ? hub->ConfigController : nullptr;
  _onComplete = std::move(onComplete);

  auto self = RefAs<RateUsPopup>();
  for (RateUsStarBehaviour* star : _rateUsStars) {
    if (star == nullptr) continue;
    // The star holds a reference to the prompt instead of a bare pointer, so a click after the
    // prompt is gone does nothing.
    star->StarClicked = [self](int starId) {
      if (RateUsPopup* prompt = self.Get()) prompt->OnRateUsStarClicked(starId);
    };
  }
  if (_rateUsParentObject != nullptr) _rateUsParentObject->SetActive(true);
  if (_rateUsThanksObject != nullptr) _rateUsThanksObject->SetActive(false);
  if (_noThanksButton != nullptr) _noThanksButton->gameObject().SetActive(false);
  if (_rateUsButton != nullptr) _rateUsButton->gameObject().SetActive(false);

  Text* second = _tapAStarToRateText;
  PopTitle(_loveTheGameText, [self, second] {
    if (RateUsPopup* prompt = self.Get()) prompt->PopTitle(second, {});
  });
  // Hides the second title until the first has finished popping in.
  if (second != nullptr) second->transform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));

  _noThanksEnumerator = StartRoutine(NoThanksRoutine());
}

void RateUsPopup::PopTitle(Text* text, std::function<void()> then) {
  if (text == nullptr) {
    if (then) then();
    return;
  }
  Transform& t = text->transform();
  // A title already hidden at scale 0 has no size left to read, so it grows to 1; this is the case
  // of the second title, which Init zeroes.
  const Vector3 scale = t.localScale() == Vector3(0.0f, 0.0f, 0.0f) ? Vector3(1.0f, 1.0f, 1.0f) : t.localScale();
  t.SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
  Tween tween = TransformTweens::Scale(t, scale, _duration).SetEase(Ease::OutBack);
  if (then) tween.OnComplete(std::move(then));
}

Routine RateUsPopup::NoThanksRoutine() {
  const float wait = _configController != nullptr ? _configController->RateUsNoThanksShowTime() : 3.0f;
  co_await WaitSeconds{wait};
  if (_noThanksButton != nullptr) _noThanksButton->gameObject().SetActive(true);
  // The button is active at once; its label alone fades in from transparent.
  if (Text* text = _noThanksText) {
    text->SetColor(Color::White().WithAlpha(0.0f));
    runtime()
        .Get<TweenManager>()
        .To([text] { return text->color(); }, [text](const Color& c) { text->SetColor(c); }, Color::White(),
            NoThanksFadeSeconds)
        .SetTarget(*text);
  }
}

void RateUsPopup::StopNoThanks() {
  // Zero stands for no routine, so a repeated call does nothing.
  if (_noThanksEnumerator != 0) StopRoutine(_noThanksEnumerator);
  _noThanksEnumerator = 0;
}

void RateUsPopup::OnRateUsStarClicked(int starId) {
  runtime().log().Debug("Star Id : " + std::to_string(starId));
  // The sum restarts on each click, so a lower choice lowers it. With ids 1 to 5 worth 1 each,
  // clicking star 3 gives 3 and leads to the thanks; star 4 gives 4 and leads to the store.
  _rateValue = 0;
  for (RateUsStarBehaviour* star : _rateUsStars) {
    if (star == nullptr) continue;
    if (star->StarId > starId) {
      star->ToggleStar(false);
    } else {
      star->ToggleStar(true);
      _rateValue += star->starValue;
    }
  }
  if (_rateUsButton != nullptr) _rateUsButton->gameObject().SetActive(true);
}

void RateUsPopup::OnRateButtonClicked() {
  StopNoThanks();
  PopupController* popups = Popups();
  if (_rateValue > 3) {
    PlayClickButtonAudio();
    // This close carries no continuation: it is run at the end of the branch, without waiting for
    // the fade.
    if (popups != nullptr) popups->CloseActivePopup(true);
    ControllerManager* hub = ControllerManager::Instance;
    if (hub != nullptr && hub->AnalyticsController != nullptr) hub->AnalyticsController->SendClickEvent("rate_us");
    OpenUrl(StoreUrl());
    PreferenceStore& prefs = runtime().Get<PreferenceStore>();
    prefs.SetInt(ConfigController::IsGameRatedKey, 1);
    // Remembered for good: a crash right after must not ask again.
    if (!prefs.Save()) runtime().log().Error("rating prompt: could not store IsGameRated; it stays in memory");
    if (std::function<void()> done = TakeOnComplete()) done();
    return;
  }
  if (_rateUsParentObject != nullptr) _rateUsParentObject->SetActive(false);
  if (_rateUsThanksObject != nullptr) _rateUsThanksObject->SetActive(true);
  if (Text* text = _thanksText) {
    text->SetColor(Color::White().WithAlpha(0.0f));
    runtime()
        .Get<TweenManager>()
        .To([text] { return text->color(); }, [text](const Color& c) { text->SetColor(c); }, Color::White(),
            ThanksFadeSeconds)
        .SetTarget(*text);
  }
  // Taken before the wait, so no other button can run it during those two seconds.
  StartRoutine(ThanksRoutine(TakeOnComplete()));
}

// The continuation is passed by value because the coroutine frame must own it across the wait.
Routine RateUsPopup::ThanksRoutine(std::function<void()> continuation) {
  co_await WaitSeconds{ThanksSeconds};
  if (PopupController* popups = Popups()) {
    popups->CloseActivePopup(true, std::move(continuation));
  } else if (continuation) {
    continuation();
  }
}

void RateUsPopup::OnNoThanksButtonClicked() {
  StopNoThanks();
  PlayClickButtonAudio();
  std::function<void()> done = TakeOnComplete();
  if (PopupController* popups = Popups()) {
    popups->CloseActivePopup(true, std::move(done));
  } else if (done) {
    done();
  }
}

}  // namespace orvane
