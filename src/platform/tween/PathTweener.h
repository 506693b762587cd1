#pragma once

#include <functional>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/tween/TweenerCore.h"

namespace orvane::platform {

// A Vector3 tween through waypoints given as offsets from the start value (read at start-up),
// moving linearly within each segment. The shakes are built on it.
class PathTweener final : public TweenerCore {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(const Vector3&)>;

  // offsets[i] is where segment i ends, relative to the start; segmentDurations[i] its length.
  PathTweener(Getter getter, Setter setter, std::vector<Vector3> offsets, std::vector<float> segmentDurations);

  const std::vector<Vector3>& offsets() const { return _offsets; }
  const std::vector<float>& segmentDurations() const { return _segments; }

 private:
  bool OnStartUp() override;
  void ApplyValue(int increments, float eased) override;
  static double Total(const std::vector<float>& segments);

  Getter _getter;
  Setter _setter;
  std::vector<Vector3> _offsets;
  std::vector<float> _segments;
  Vector3 _start{0};
};

}  // namespace orvane::platform
