#pragma once

#include "platform/tween/TweenCore.h"

namespace orvane::platform {

// A tween of one value: turns the loop state into an eased progress and hands it to the
// value type. Yoyo legs mirror the time; incremental loops pass how many loops lie behind.
class TweenerCore : public TweenCore {
 protected:
  explicit TweenerCore(double duration) : TweenCore(false, duration, DefaultTweenEase) {}

  // increments: whole changes to add (incremental loops); eased: the curve's value, which is
  // exactly 1 at the end of a forward leg and exactly 0 at its start.
  virtual void ApplyValue(int increments, float eased) = 0;
  bool relative() const { return _relative; }

 private:
  void Render(const LoopState& previous, const LoopState& next, bool firstRender) final;
};

}  // namespace orvane::platform
