/*
 * Runs an endless one-way sweep of the button's shine while the component is enabled. Awake
 * records the resting position and OnEnable builds a fresh looping sequence.
 */
#include "ui/popups/GlowButton.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

namespace orvane {

using namespace platform;

void GlowButton::Awake() { _initialPosition = transform().localPosition(); }

void GlowButton::OnEnable() {
  _loopSequence = runtime().Get<TweenManager>().CreateSequence();
  _loopSequence.Append(TransformTweens::LocalMoveX(transform(), _finalPosition, _duration))
      .SetDelay(_delayBetweenLoops)
      .SetLoops(-1, LoopType::Restart)
      .LinkTo(gameObject());
}

// Putting the object back at rest matters because the next OnEnable moves from wherever the object
// then stands.
void GlowButton::OnDisable() {
  TransformTweens::Kill(transform());
  _loopSequence.Kill();
  _loopSequence = Sequence();
  transform().SetLocalPosition(_initialPosition);
}

}  // namespace orvane
