#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace orvane::levels {

// Acts on the car's input at physics-step granularity: created before the car, so its
// FixedUpdate runs first in every step and the car reads the input it set in that same step.
// Step 0 is the first physics step after the start (the one that only consumes the start).
class InputFeeder : public platform::Component {
 public:
  std::function<void(int step)> OnStep;

  void Arm() { _armed = true; }
  int Step() const { return _step; }

  void FixedUpdate() override;

 private:
  bool _armed = false;
  int _step = 0;
};

}  // namespace orvane::levels
