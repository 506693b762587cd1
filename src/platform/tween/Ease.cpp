/*
 * Turns linear tween progress into eased progress. Evaluate answers the two exact ends itself and
 * passes everything between them to Curve, a switch over closed formulas. Nothing is stored
 * between calls, so the result depends on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace orvane::platform {

namespace {

constexpr float kHalfPi = 1.57079632679489662f;
constexpr float kPi = 3.14159265358979324f;

// Expects p in [0, 1]: past 1, InCirc would take the root of a negative number and give NaN. Only
// the Back curves read s, the overshoot.
float Curve(Ease ease, float p, float s) {
  switch (ease) {
    case Ease::Unset:
      // Recurses once, as DefaultTweenEase is OutQuad; setting that constant to Unset would make
      // this endless.
      return Curve(DefaultTweenEase, p, s);
    case Ease::Linear:
      return p;
    case Ease::InSine:
      return 1.0f - std::cos(p * kHalfPi);
    case Ease::OutSine:
      return std::sin(p * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * p) - 1.0f);
    case Ease::InQuad:
      return p * p;
    case Ease::OutQuad:
      return p * (2.0f - p);
    case Ease::InOutQuad: {
      if (p < 0.5f) {
        return 2.0f * p * p;
      }
      // The second half is the first one turned about (0.5, 0.5): p = 0.75 gives q = 0.25 and 1 -
      // 2 * 0.0625 = 0.875, while p = 0.25 gives 0.125.
      const float q = 1.0f - p;
      return 1.0f - 2.0f * q * q;
    }
    case Ease::InCubic:
      return p * p * p;
    case Ease::OutCubic: {
      const float q = p - 1.0f;
      return q * q * q + 1.0f;
    }
    case Ease::InOutCubic: {
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return 0.5f * u * u * u;
      }
      const float w = u - 2.0f;
      return 0.5f * (w * w * w + 2.0f);
    }
    case Ease::InQuart:
      return p * p * p * p;
    case Ease::OutQuart: {
      const float q = p - 1.0f;
      return -(q * q * q * q - 1.0f);
    }
    case Ease::InOutQuart: {
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return 0.5f * u * u * u * u;
      }
      const float w = u - 2.0f;
      return -0.5f * (w * w * w * w - 2.0f);
    }
    case Ease::InQuint:
      return p * p * p * p * p;
    case Ease::OutQuint: {
      const float q = p - 1.0f;
      return q * q * q * q * q + 1.0f;
    }
    case Ease::InOutQuint: {
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return 0.5f * u * u * u * u * u;
      }
      const float w = u - 2.0f;
      return 0.5f * (w * w * w * w * w + 2.0f);
    }
    case Ease::InExpo:
      // The formula gives 2^-10, about 0.001, at p = 0, so the exact zero comes from Evaluate.
      return std::exp2(10.0f * (p - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * p);
    case Ease::InOutExpo: {
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return 0.5f * std::exp2(10.0f * (u - 1.0f));
      }
      return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
    }
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - p * p);
    case Ease::OutCirc: {
      const float q = p - 1.0f;
      return std::sqrt(1.0f - q * q);
    }
    case Ease::InOutCirc: {
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
      }
      const float w = u - 2.0f;
      return 0.5f * (std::sqrt(1.0f - w * w) + 1.0f);
    }
    case Ease::InBack:
      // Negative while p < s / (s + 1): with s = 1.70158, p = 0.5 gives about -0.088, a pull back
      // before the move.
      return p * p * ((s + 1.0f) * p - s);
    case Ease::OutBack: {
      const float q = p - 1.0f;
      return q * q * ((s + 1.0f) * q + s) + 1.0f;
    }
    case Ease::InOutBack: {
      const float S = s * 1.525f;
      const float u = 2.0f * p;
      if (u < 1.0f) {
        return 0.5f * (u * u * ((S + 1.0f) * u - S));
      }
      const float w = u - 2.0f;
      return 0.5f * (w * w * ((S + 1.0f) * w + S) + 2.0f);
    }
  }
  // Reached only by a value outside the enumerators, which then runs linearly.
  return p;
}

}  // namespace

float Evaluate(Ease ease, float p, float overshoot) {
  // For some overshoot values (s + 1) - s rounds an ulp off, which would leave the Back
  // curves just short of their ends; a finished tween must land exactly on its end value.
  if (p == 0.0f) {
    return 0.0f;
  }
  if (p == 1.0f) {
    return 1.0f;
  }
  return Curve(ease, p, overshoot);
}

}  // namespace orvane::platform
