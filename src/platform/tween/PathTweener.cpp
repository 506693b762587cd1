/*
 * Moves a Vector3 along waypoints. Start-up reads the start value once, and each later ApplyValue
 * turns eased progress into a time on the path, finds the segment holding it and writes the
 * interpolated point.
 */
#include "platform/tween/PathTweener.h"

#include <algorithm>

namespace orvane::platform {

// The base is initialised first, so Total reads the durations before they are moved away.
PathTweener::PathTweener(Getter getter, Setter setter, std::vector<Vector3> offsets,
                         std::vector<float> segmentDurations)
    : TweenerCore(Total(segmentDurations)),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _offsets(std::move(offsets)),
      _segments(std::move(segmentDurations)) {
  // Waypoints without a duration get zero-length segments.
  _segments.resize(_offsets.size(), 0.0f);
}

double PathTweener::Total(const std::vector<float>& segments) {
  double total = 0;
  for (float s : segments) total += s > 0 ? s : 0;
  return total;
}

bool PathTweener::OnStartUp() {
  if (!_getter || !_setter || _offsets.empty()) return false;
  _start = _getter();
  return true;
}

void PathTweener::ApplyValue(int increments, float eased) {
  // Each increment moves the whole path on by its last offset.
  const Vector3 shift = static_cast<float>(increments) * _offsets.back();
  const float p = std::clamp(eased, 0.0f, 1.0f);
  if (p >= 1.0f) {
    _setter(_start + shift + _offsets.back());
    return;
  }
  const double at = p * _duration;
  double segmentStart = 0;
  Vector3 from(0.0f);
  for (std::size_t i = 0; i < _offsets.size(); ++i) {
    const double length = _segments[i] > 0 ? _segments[i] : 0;
    if (at < segmentStart + length || i + 1 == _offsets.size()) {
      // With segments of 1 and 3 seconds, at = 2.5 lies (2.5 - 1) / 3 = 0.5 into the second.
      const float local = length > 0 ? static_cast<float>((at - segmentStart) / length) : 1.0f;
      const Vector3 to = _offsets[i];
      _setter(_start + shift + from + (to - from) * std::clamp(local, 0.0f, 1.0f));
      return;
    }
    segmentStart += length;
    from = _offsets[i];
  }
}

}  // namespace orvane::platform
