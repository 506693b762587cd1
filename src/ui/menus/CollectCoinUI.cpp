/*
 * Runs three things side by side: one sequence that moves the coins, a tween that counts the label
 * and a routine that buzzes. CollectCoin stops the previous run of all three before starting them
 * again. The count and the first buzz both wait CountDelaySeconds, the time the first coin needs
 * for its burst and flight.
 */
#include "ui/menus/CollectCoinUI.h"

#include "boot/ControllerManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/VibrationController.h"

namespace orvane {

using namespace platform;

void CollectCoinUI::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) _vibrationController = hub->VibrationController;
  // CollectCoin may already have run before Start, and hiding the container then would cut off a
  // running fly-in.
  if (CollectCoinContainer != nullptr && !_goUpSequence.IsActive()) CollectCoinContainer->SetActive(false);
}

void CollectCoinUI::OnDestroy() {
  _goUpSequence.Kill();
  _countTween.Kill();
}

void CollectCoinUI::CollectCoin(int gold, int amount) {
  // Looked up here as well because a call can come before Start.
  if (_vibrationController == nullptr) {
    if (ControllerManager* hub = ControllerManager::Instance) _vibrationController = hub->VibrationController;
  }
  // A new fly-in replaces a running one.
  _goUpSequence.Kill();
  _countTween.Kill();
  StopRoutine(_vibrate);
  if (CollectCoinContainer != nullptr) CollectCoinContainer->SetActive(true);

  TweenManager& tweens = runtime().Get<TweenManager>();
  RandomGenerator& random = runtime().random();
  Sequence sequence = tweens.CreateSequence();
  for (std::size_t i = 0; i < GoldTransforms.size(); ++i) {
    RectTransform* coin = GoldTransforms[i];
    if (coin == nullptr) continue;
    Transform& t = coin->transform();
    t.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    const float dx = random.Range(-60.0f, 60.0f);
    const float dy = random.Range(30.0f, 100.0f);
    // Each index starts 0.05 s after the one before: coin 4 bursts at 0.2 s, leaves for the label
    // at 1.2 s and lands at 2.2 s.
    const float offset = CoinSpacingSeconds * static_cast<float>(i);
    sequence.Insert(offset, TransformTweens::LocalMove(t, Vector3(dx, dy, 0.0f), BurstSeconds).SetEase(Ease::InBack));
    // The target position is read once, here, so a label that moves later is not followed. With no
    // target the coin returns to the spot it was just reset to.
    const Vector3 target = TargetTransform != nullptr ? TargetTransform->transform().position() : t.position();
    sequence.Insert(BurstSeconds + offset, TransformTweens::Move(t, target, FlightSeconds).SetEase(Ease::InBack));
  }
  GameObject* container = CollectCoinContainer;
  // The callback runs about two seconds later, so it holds a reference that it checks for null,
  // not the raw pointer.
  ObjectRef<GameObject> containerRef = container != nullptr ? container->Ref() : ObjectRef<GameObject>();
  sequence.OnComplete([containerRef] {
    if (GameObject* c = containerRef.Get()) c->SetActive(false);
  });
  sequence.LinkTo(*this);
  sequence.Play();
  _goUpSequence = sequence;

  _vibrate = StartRoutine(Vibrate());

  _shownGold = gold;
  // Shows the old total straight away, since the count itself starts only after the delay.
  if (GoldText != nullptr) GoldText->SetText(Format::ToString(gold));
  _countTween = tweens
                    .To([this] { return _shownGold; },
                        [this](int value) {
                          _shownGold = value;
                          if (GoldText != nullptr) GoldText->SetText(Format::ToString(value));
                        },
                        gold + amount, CountSeconds)
                    .SetDelay(CountDelaySeconds)
                    .LinkTo(*this);
}

Routine CollectCoinUI::Vibrate() {
  co_await WaitSeconds{CountDelaySeconds};
  for (int i = 0; i < VibrationCount; ++i) {
    // The wait comes between buzzes, not before the first: six buzzes have five gaps of 0.2 s and
    // so run from 2.0 s to 3.0 s, as long as the count.
    if (i > 0) co_await WaitSeconds{VibrationSpacingSeconds};
    // Counted even when there is no controller to pass the buzz to.
    ++_vibrationsTriggered;
    if (_vibrationController != nullptr) _vibrationController->TriggerVibrate();
  }
}

}  // namespace orvane
