#pragma once

#include <functional>
#include <utility>

#include "platform/tween/TweenValueOps.h"
#include "platform/tween/TweenerCore.h"

namespace orvane::platform {

// A tween of a value read and written through two functions. The start value is read at
// start-up (first tick after the delay), not at creation.
template <TweenableValue T>
class ValueTweener final : public TweenerCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTweener(Getter getter, Setter setter, T end, double duration)
      : TweenerCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

  const T& startValue() const { return _start; }
  const T& endValue() const { return _end; }

 private:
  bool OnStartUp() override {
    if (!_getter || !_setter) return false;
    _start = _getter();
    if (relative()) {
      _change = _end;
      _end = TweenValueOps<T>::Add(_start, _change);
    } else {
      _change = TweenValueOps<T>::Sub(_end, _start);
    }
    return true;
  }

  void ApplyValue(int increments, float eased) override {
    // The last frame lands on the target exactly, not on start + (end - start).
    if (increments == 0 && eased == 1.0f) {
      _setter(_end);
    } else if (increments == 0 && eased == 0.0f) {
      _setter(_start);
    } else {
      _setter(TweenValueOps<T>::At(_start, _change, increments, eased));
    }
  }

  Getter _getter;
  Setter _setter;
  T _start{};
  T _end{};
  T _change{};
};

}  // namespace orvane::platform
