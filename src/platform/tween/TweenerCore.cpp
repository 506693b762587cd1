/*
 * Turns a loop state into eased progress for the value type.
 */
#include "platform/tween/TweenerCore.h"

namespace orvane::platform {

void TweenerCore::Render(const LoopState& /*previous*/, const LoopState& next, bool /*firstRender*/) {
  double progress = 0;
  // Avoids dividing by zero: progress stays 0 until the tween has ended.
  if (_duration <= 0) {
    const bool backAtStart = _loopType == LoopType::Yoyo && next.loop % 2 == 1;
    progress = next.ended && !backAtStart ? 1 : 0;
  } else {
    const bool backward = _loopType == LoopType::Yoyo && next.loop % 2 == 1;
    // On an odd Yoyo loop, position 0.5 of 2 gives 0.75.
    progress = (backward ? _duration - next.position : next.position) / _duration;
  }
  const float eased = Evaluate(_ease, static_cast<float>(progress), _overshoot);
  ApplyValue(_loopType == LoopType::Incremental ? next.loop : 0, eased);
}

}  // namespace orvane::platform
