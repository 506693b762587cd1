#include "platform/core/Time.h"

#include <algorithm>

namespace orvane::platform {

Time::Time() : _start(std::chrono::steady_clock::now()) {}

float Time::realtimeSinceStartup() const {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - _start).count();
}

void Time::BeginFrame(double rawDelta) {
  // The very first frame has no delta: nothing has elapsed since the initial load.
  double unscaled = _firstFrame ? 0.0 : std::clamp(rawDelta, 0.0, _maximumDeltaTime);
  _firstFrame = false;
  ++_frameCount;
  _unscaledDeltaTime = unscaled;
  _deltaTime = unscaled * _timeScale;
  _time += _deltaTime;
  _unscaledTime += unscaled;
}

bool Time::NextFixedStep() {
  // Small tolerance: the accumulated frame time is a sum of binary fractions.
  if (_fixedTime + _fixedDeltaTime > _time + 1e-9) {
    _inFixedStep = false;
    return false;
  }
  _fixedTime += _fixedDeltaTime;
  _inFixedStep = true;
  return true;
}

}  // namespace orvane::platform
