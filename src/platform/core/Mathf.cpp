/*
 * Implements scalar helpers, checked float-to-int conversion and spring smoothing. The conversions
 * round in double and then pass through CheckedInt. The scalar and vector springs share the same
 * formula but detect overshoot differently, so a change to the formula belongs in both. Nothing is
 * stored here: a spring's velocity lives with the caller and must be passed back on each step.
 */
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace orvane::platform {

namespace {

// Converts an already integral double; anything not representable as int32 is InvalidInt.
int32_t CheckedInt(double integral) {
  // Written as a negated range test because comparisons with NaN are false, which sends NaN to
  // InvalidInt too. Double holds both limits exactly; float would round the upper one to
  // 2147483648.
  if (!(integral >= -2147483648.0 && integral <= 2147483647.0)) {
    return Mathf::InvalidInt;
  }
  return static_cast<int32_t>(integral);
}

// Shared by the 2D and 3D versions: only the clamp and the overshoot test differ from the
// scalar one.
template <typename Vec>
Vec SmoothDampVector(const Vec& current, const Vec& target, Vec& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) {
    return current;
  }
  // Keeps the division below away from zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), the decay over this step. With x positive the result
  // stays below 1.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vec change = current - target;
  const Vec goal = target;
  const float maxChange = maxSpeed * smoothTime;
  const float maxChangeSq = maxChange * maxChange;
  const float lengthSq = glm::dot(change, change);
  // Compares squares so the root is taken only when the limit applies. With the default infinite
  // maxSpeed it never does.
  if (lengthSq > maxChangeSq) {
    change = change / std::sqrt(lengthSq) * maxChange;
  }
  const Vec moved = current - change;
  const Vec temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  Vec out = moved + (change + temp) * e;

  // The dot product is positive when the result lies beyond the goal as seen from the start; the
  // spring then stops there.
  if (glm::dot(goal - current, out - goal) > 0.0f) {
    out = goal;
    velocity = Vec(0.0f);
  }
  return out;
}

}  // namespace

// Follows the current floating-point rounding mode; half to even is the default one.
float Mathf::Round(float value) { return std::nearbyint(value); }

int32_t Mathf::RoundToInt(float value) {
  return CheckedInt(std::nearbyint(static_cast<double>(value)));
}

int32_t Mathf::FloorToInt(float value) { return CheckedInt(std::floor(static_cast<double>(value))); }

int32_t Mathf::CeilToInt(float value) { return CheckedInt(std::ceil(static_cast<double>(value))); }

int32_t Mathf::TruncToInt(float value) { return TruncToInt(static_cast<double>(value)); }

int32_t Mathf::TruncToInt(double value) { return CheckedInt(std::trunc(value)); }

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) {
    return min;
  }
  if (value > max) {
    return max;
  }
  return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A reversed range works: a 10, b 0 and value 4 give 0.6.
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  // Moving from 3 to 10 with maxDelta 2 gives 5. Only the size of maxDelta is used here, so a
  // negative one still moves towards the target.
  return current + std::copysign(maxDelta, target - current);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance scales with the larger value, about 0.001 at 1000. The tiny floor keeps it above
  // zero, since the strict comparison would otherwise call 0 and 0 different.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  // The original divides by deltaTime in the overshoot guard (NaN at 0); stand still instead.
  if (!(deltaTime > 0.0f)) {
    return current;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  float change = current - target;
  const float goal = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  const float moved = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = moved + (change + temp) * e;

  // Two booleans compared for equality: this also settles a spring that starts on the goal.
  if ((goal - current > 0.0f) == (out > goal)) {
    out = goal;
    velocity = 0.0f;
  }
  return out;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime, float maxSpeed) {
  // Places the target within half a turn of current: from 350 to 10 the difference is 20, so the
  // spring heads for 370.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector2 Mathf::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                          float smoothTime, float deltaTime, float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 Mathf::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                          float smoothTime, float deltaTime, float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace orvane::platform
