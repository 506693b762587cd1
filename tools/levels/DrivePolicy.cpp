/*
 * Picks the wanted finger position from the air time, lets an override replace it, and then holds
 * back changes that follow the last one too soon.
 */
#include "DrivePolicy.h"

namespace orvane::levels {

bool DrivePolicy::operator()(const CarState& state) {
  bool want = state.AirSteps < ReleaseAirSteps;
  // The last override that covers the step decides.
  for (auto it = _overrides.rbegin(); it != _overrides.rend(); ++it) {
    if (state.Step >= it->From && state.Step < it->To) {
      want = it->Down;
      break;
    }
  }
  // A change held back is not queued: it happens later only if still wanted then.
  if (want != _down && state.Step - _lastEvent >= InputTrace::MinGapSteps) {
    _down = want;
    _lastEvent = state.Step;
  }
  return _down;
}

Controller DrivePolicy::AsController() const {
  // The controller owns a copy, so driving with it leaves this policy's state alone.
  return [policy = *this](const CarState& state) mutable { return policy(state); };
}

}  // namespace orvane::levels
