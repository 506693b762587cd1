#pragma once

#include <functional>

#include "platform/core/MathTypes.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/TweenerCore.h"

namespace orvane::platform {

// A rotation tween: interpolates euler angles (start = the angles as reported, in [0, 360))
// and writes Euler(start + change * eased) each tick. Relative: the target is an amount,
// never folded, so (0, 0, 360) relative is one full turn.
class RotationTweener final : public TweenerCore {
 public:
  using Getter = std::function<Quaternion()>;
  using Setter = std::function<void(const Quaternion&)>;

  RotationTweener(Getter getter, Setter setter, const Vector3& endEuler, double duration, RotateMode mode);

  const Vector3& startEuler() const { return _start; }
  const Vector3& change() const { return _change; }

 private:
  bool OnStartUp() override;
  void ApplyValue(int increments, float eased) override;

  Getter _getter;
  Setter _setter;
  Vector3 _endGiven;
  RotateMode _mode;
  Quaternion _base{1, 0, 0, 0};
  Vector3 _start{0};
  Vector3 _change{0};
};

}  // namespace orvane::platform
