/*
 * Starts two endless rotation tweens in Init and stops them when the component is disabled.
 */
#include "ui/menus/CarRewardContainer.h"

#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace orvane {

using namespace platform;

void CarRewardContainer::OnDisable() {
  if (BackgroundSprite != nullptr) TransformTweens::Kill(*BackgroundSprite);
  _rockTween.Kill();
}

void CarRewardContainer::Init() {
  if (BackgroundSprite != nullptr) {
    // A relative, linear turn of a full 360 degrees ends at the angle it began from, so each
    // restart shows no jump.
    TransformTweens::Rotate(*BackgroundSprite, Vector3(0.0f, 0.0f, -360.0f), DurationToRotate360,
                            RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
  }
  if (RewardObject != nullptr) {
    // Killed first so a repeated Init does not leave two rocks running.
    _rockTween.Kill();
    _rockTween = TransformTweens::Rotate(*RewardObject, Vector3(0.0f, 150.0f, 30.0f), RockSeconds)
                     .SetEase(Ease::InOutBack)
                     .SetLoops(-1, LoopType::Yoyo);
  }
}

}  // namespace orvane
