/*
 * Animates a rotation through euler angles. Start-up reads the current rotation and settles the
 * total change according to the mode; ApplyValue then scales that change and combines it with the
 * start, so each write is computed afresh and no rounding error builds up.
 */
#include "platform/tween/RotationTweener.h"

#include <cmath>

#include "platform/core/Rotation.h"

namespace orvane::platform {

namespace {

// The shortest signed way from one angle to another, in [-180, 180].
float ShortestTurn(float from, float to) {
  // fmod keeps the sign, so -90 becomes 270 below. From 350 to 10 the raw change is -340, which
  // folds to +20.
  float end = std::fmod(to, 360.0f);
  if (end < 0) end += 360.0f;
  float change = end - from;
  if (change > 180.0f) {
    change -= 360.0f;
  } else if (change < -180.0f) {
    change += 360.0f;
  }
  return change;
}

}  // namespace

RotationTweener::RotationTweener(Getter getter, Setter setter, const Vector3& endEuler, double duration,
                                 RotateMode mode)
    : TweenerCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _endGiven(endEuler), _mode(mode) {}

bool RotationTweener::OnStartUp() {
  if (!_getter || !_setter) return false;
  _base = _getter();
  _start = Rotation::EulerAngles(_base);
  if (_mode == RotateMode::WorldAxisAdd || _mode == RotateMode::LocalAxisAdd || relative()) {
    _change = _endGiven;
  } else if (_mode == RotateMode::FastBeyond360) {
    _change = _endGiven - _start;
  } else {
    _change = Vector3(ShortestTurn(_start.x, _endGiven.x), ShortestTurn(_start.y, _endGiven.y),
                      ShortestTurn(_start.z, _endGiven.z));
  }
  return true;
}

void RotationTweener::ApplyValue(int increments, float eased) {
  // Whole increments add full changes: 2 increments at eased 0.5 give 2.5 times the change.
  const Vector3 amount = _change * (static_cast<float>(increments) + eased);
  switch (_mode) {
    case RotateMode::LocalAxisAdd:
      // Multiplying on the right turns about the object's own axes, on the left about the world's.
      _setter(_base * Rotation::Euler(amount));
      break;
    case RotateMode::WorldAxisAdd:
      _setter(Rotation::Euler(amount) * _base);
      break;
    default:
      _setter(Rotation::Euler(_start + amount));
      break;
  }
}

}  // namespace orvane::platform
