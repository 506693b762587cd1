/*
 * Plays an endless Yoyo scale tween while enabled. OnDisable kills it and restores the scale saved
 * in Awake; otherwise the next OnEnable would start its pulse from a half-grown size.
 */
#include "ui/popups/PressToPlayAnimationBehaviour.h"

#include "platform/core/Transform.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TransformTweens.h"

namespace orvane {

using namespace platform;

void PressToPlayAnimationBehaviour::Awake() { _initialScale = transform().localScale(); }

void PressToPlayAnimationBehaviour::OnEnable() {
  _pulse = TransformTweens::Scale(transform(), _finalScale, _duration).SetLoops(-1, LoopType::Yoyo);
}

void PressToPlayAnimationBehaviour::OnDisable() {
  TransformTweens::Kill(transform());
  _pulse = Tween();
  transform().SetLocalScale(_initialScale);
}

}  // namespace orvane
