#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/tween/Sequence.h"

namespace orvane {

// A shine that sweeps across a button: while active, the object's local x runs to _finalPosition
// over _duration seconds, again and again from where it started.
class GlowButton : public platform::Component {
 public:
  float _duration = 1.0f;
  float _finalPosition = 100.0f;
  float _delayBetweenLoops = 1.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  platform::Vector3 InitialPosition() const { return _initialPosition; }

 private:
  platform::Vector3 _initialPosition{0.0f, 0.0f, 0.0f};
  platform::Sequence _loopSequence;
};

}  // namespace orvane
