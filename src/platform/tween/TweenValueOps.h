/*
 * Supplies Sub, Add and At for each animatable type through template specialisation. A tween
 * derives its change with Sub, or its end with Add when relative, then asks At for each frame's
 * value.
 */
#pragma once

#include <cstdint>

#include "platform/core/MathTypes.h"
#include "platform/core/Mathf.h"

namespace orvane::platform {

// Arithmetic of the value types a plain tween can animate. value = start + change * eased,
// component-wise, in binary32; integers are rounded half to even.
template <class T>
struct TweenValueOps;

template <>
struct TweenValueOps<float> {
  static float Sub(float a, float b) { return a - b; }
  static float Add(float a, float b) { return a + b; }
  // `increments` counts whole changes already passed: start 2, change 3, 2 increments and eased
  // 0.5 give base 8 and result 9.5.
  static float At(float start, float change, int increments, float eased) {
    const float base = increments ? start + change * static_cast<float>(increments) : start;
    return base + change * eased;
  }
};

template <>
struct TweenValueOps<int> {
  // The 64-bit step avoids signed overflow; a result outside int wraps when narrowed.
  static int Sub(int a, int b) { return static_cast<int>(static_cast<int64_t>(a) - b); }
  static int Add(int a, int b) { return static_cast<int>(static_cast<int64_t>(a) + b); }
  static int At(int start, int change, int increments, float eased) {
    // Whole changes per loop, then the eased part in binary32, rounded half to even.
    const int64_t base = static_cast<int64_t>(start) + static_cast<int64_t>(change) * increments;
    // Start 0, change 5, eased 0.5 gives 2.5, rounded to 2; start 1 gives 3.5, rounded to 4.
    // Beyond 2^24 binary32 cannot hold every integer, so low digits may be lost.
    const float value = static_cast<float>(base) + static_cast<float>(change) * eased;
    return Mathf::RoundToInt(value);
  }
};

template <class V>
struct TweenVectorOps {
  static V Sub(const V& a, const V& b) { return a - b; }
  static V Add(const V& a, const V& b) { return a + b; }
  static V At(const V& start, const V& change, int increments, float eased) {
    const V base = increments ? start + change * static_cast<float>(increments) : start;
    return base + change * eased;
  }
};

template <>
struct TweenValueOps<Vector2> : TweenVectorOps<Vector2> {};
template <>
struct TweenValueOps<Vector3> : TweenVectorOps<Vector3> {};
template <>
struct TweenValueOps<Vector4> : TweenVectorOps<Vector4> {};

template <>
struct TweenValueOps<Color> {
  static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color At(const Color& start, const Color& change, int increments, float eased) {
    // Each channel is worked out alone and not clamped here, so an overshooting ease can leave the
    // range between start and end.
    auto one = [&](float s, float c) {
      const float base = increments ? s + c * static_cast<float>(increments) : s;
      return base + c * eased;
    };
    return {one(start.r, change.r), one(start.g, change.g), one(start.b, change.b), one(start.a, change.a)};
  }
};

// The primary template is only declared, so an unlisted type makes this false instead of failing
// inside the tween.
template <class T>
concept TweenableValue = requires { TweenValueOps<T>::At; };

}  // namespace orvane::platform
