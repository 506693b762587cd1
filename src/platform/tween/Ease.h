#pragma once

namespace orvane::platform {

// Easing curves of the tween service, p = elapsed / duration in [0, 1].
enum class Ease {
  Unset,  // no ease chosen: evaluates as the single-tween default
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
};

inline constexpr Ease DefaultTweenEase = Ease::OutQuad;
inline constexpr Ease DefaultSequenceEase = Ease::Linear;
inline constexpr float DefaultOvershoot = 1.70158f;

// Eased progress in binary32. Every curve gives exactly 0 at p = 0 and exactly 1 at p = 1;
// the Back curves leave [0, 1] in between, by about 10% with the default overshoot.
float Evaluate(Ease ease, float p, float overshoot = DefaultOvershoot);

}  // namespace orvane::platform
