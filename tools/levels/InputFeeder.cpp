/*
 * Once armed, passes each physics step's number to OnStep, then counts.
 */
#include "InputFeeder.h"

namespace orvane::levels {

void InputFeeder::FixedUpdate() {
  if (!_armed) return;
  if (OnStep) OnStep(_step);
  ++_step;
}

}  // namespace orvane::levels
