#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Runtime.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"
#include "platform/tween/ValueTweener.h"

namespace orvane::platform {

class TweenCore;

// The tween service of a runtime: runtime.Get<TweenManager>(). Ticks every playing tween once
// per frame, after the updates and routines and before the late updates, by deltaTime times
// the tween time scales (or the unscaled delta for tweens on unscaled time). Tweens created
// during the tick wait for the next one; completed tweens are killed.
class TweenManager : public FrameSystem {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Runtime& runtime() const { return *_runtime; }

  // Tweens whatever the getter returns (float, int, Vector2, Vector3, Vector4, Color) to
  // `end` over `duration` seconds, writing through the setter. The type comes from the
  // getter, so To(getAlpha, setAlpha, 1, 0.2f) is a float tween.
  template <class Getter, class Setter, class End>
  Tween To(Getter&& getter, Setter&& setter, const End& end, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(TweenableValue<T>,
                  "To() animates float, int, Vector2, Vector3, Vector4 or Color; rotations go through ToRotation()");
    const T endValue = end;
    return Add(std::make_shared<ValueTweener<T>>(typename ValueTweener<T>::Getter(std::forward<Getter>(getter)),
                                                 typename ValueTweener<T>::Setter(std::forward<Setter>(setter)),
                                                 endValue, duration));
  }

  // Tweens a rotation by its euler angles (degrees) to endEuler; see RotateMode. With
  // SetRelative() endEuler is an amount: (0, 0, 360) is one full turn.
  Tween ToRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                   const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);

  // Shakes a Vector3 around its start value and returns exactly to it. Draws 2n - 2 numbers
  // from the runtime's random generator now (n = max(2, vibrato * duration) segments).
  // randomness is in degrees (0..180, 0 shakes along one line). No tween (an empty handle)
  // for duration <= 0.
  Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float duration,
              float strength = 1, int vibrato = 10, float randomness = 90, bool fadeOut = true);

  Sequence CreateSequence();

  // Takes a tween built elsewhere (a custom value type) and plays it from the next tick.
  Tween Add(std::shared_ptr<TweenCore> core);

  // Kills the tweens whose target is exactly this object (not those inside sequences).
  // Returns how many were killed.
  int KillTweensOf(const Component& target, bool complete = false);
  int KillTweensOf(const Transform& target, bool complete = false);
  int KillTweensOf(const GameObject& target, bool complete = false);
  int KillAll(bool complete = false);
  // Active top-level tweens (those inside sequences count as part of their sequence).
  int ActiveCount() const;
  // Some active top-level tween has this target.
  bool IsTweening(const Component& target) const;
  bool IsTweening(const Transform& target) const;
  bool IsTweening(const GameObject& target) const;

  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

  void Tick() override;

 private:
  int KillMatching(const TweenTarget& target, bool complete);
  bool AnyMatching(const TweenTarget& target) const;

  Runtime* _runtime;
  std::vector<std::shared_ptr<TweenCore>> _tweens;
  float _timeScale = 1;
  bool _ticking = false;
};

}  // namespace orvane::platform
