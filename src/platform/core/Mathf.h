#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// Scalar maths with the exact rounding and smoothing behaviour the game was tuned on.
// Angles are degrees. All float→int conversions here are checked: NaN or out-of-range
// input gives INT32_MIN instead of undefined behaviour.
class Mathf {
 public:
  Mathf() = delete;

  static constexpr float RAD2DEG = 57.29578f;
  static constexpr float DEG2RAD = 0.01745329f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr int32_t InvalidInt = std::numeric_limits<int32_t>::min();

  // Round half to even on the exact binary value (2.5 -> 2, 3.5 -> 4, 2.675 -> 3).
  static float Round(float value);
  static int32_t RoundToInt(float value);
  static int32_t FloorToInt(float value);
  static int32_t CeilToInt(float value);
  // Truncation toward zero, like an explicit cast; InvalidInt for NaN / out of range.
  static int32_t TruncToInt(float value);
  static int32_t TruncToInt(double value);

  static float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int32_t Clamp(int32_t value, int32_t min, int32_t max);
  static float Clamp01(float value);
  static float Lerp(float a, float b, float t);  // t clamped to [0, 1]
  static float LerpUnclamped(float a, float b, float t);
  static float InverseLerp(float a, float b, float value);  // clamped; 0 when a == b
  // Inline: the physics step aims and syncs angles through these every step.
  static float Repeat(float t, float length) {  // wraps t into [0, length]
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  static float DeltaAngle(float current, float target) {  // wrapped to (-180, 180]
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  static float MoveTowards(float current, float target, float maxDelta);
  // Relative tolerance 1e-6; near zero it is (almost) exact equality.
  static bool Approximately(float a, float b);

  // Critically damped spring toward target. velocity is the caller's state, updated in
  // place. deltaTime <= 0 returns current and leaves velocity untouched.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  // Same, taking the shortest way round; the result is not wrapped.
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float deltaTime, float maxSpeed = Infinity);
  // maxSpeed limits the length of the change vector.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float deltaTime, float maxSpeed = Infinity);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed = Infinity);
};

}  // namespace orvane::platform
