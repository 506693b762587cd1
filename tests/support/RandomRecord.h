/*
 * Builds test records from a seed by walking a record's field tuple and drawing a value that suits
 * the type of each field. Fill does the base record first, then the fields, and Value goes back
 * into Fill for a nested record and into itself for list elements. All draws come from one
 * generator, so a value depends on the seed and on the draws before it; reordering fields or draws
 * changes what a seed produces.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/io/Json.h"

namespace orvane::testsupport {

// Fills any codec record with random values that reach the writer's corners: extreme and
// negative numbers, non-finite and tiny floats, strings with quotes, control bytes, UTF-8 and
// broken UTF-8, empty and missing optionals, empty and long lists.
class RandomRecord {
 public:
  explicit RandomRecord(std::uint32_t seed) : _rng(seed) {}

  template <class R>
  void Fill(R& record) {
    using Base = typename R::OrvaneRecordBase;
    if constexpr (!std::is_void_v<Base>) Fill(static_cast<Base&>(record));
    std::apply([this](auto&... field) { (Value(field), ...); }, record.OrvaneRecordFields());
  }

 private:
  template <class V>
  void Value(V& v) {
    if constexpr (std::is_same_v<V, bool>) {
      v = Pick(2) == 0;
    } else if constexpr (std::is_enum_v<V>) {
      // The number is drawn from the whole underlying type, so it need not match a named
      // enumerator.
      v = static_cast<V>(Integer<std::underlying_type_t<V>>());
    } else if constexpr (std::is_integral_v<V>) {
      v = Integer<V>();
    } else if constexpr (std::is_floating_point_v<V>) {
      v = Floating<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
      v = Text();
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
      if (Pick(3) == 0) {
        v.reset();
      } else {
        v = Text();
      }
    } else if constexpr (platform::JsonRecord<V>) {
      Fill(v);
    } else {
      using Element = typename V::value_type;
      v.clear();
      // One list in four is forced empty; the others get 0 to 19 elements.
      const int count = Pick(4) == 0 ? 0 : Pick(20);
      for (int i = 0; i < count; ++i) {
        Element element{};
        Value(element);
        v.push_back(element);
      }
    }
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }

  template <class I>
  I Integer() {
    using L = std::numeric_limits<I>;
    switch (Pick(5)) {
      case 0:
        return L::min();
      case 1:
        return L::max();
      case 2:
        // Gives -10 to 10. In an unsigned type the negative ones wrap, so -1 in 32 bits becomes
        // 4294967295.
        return static_cast<I>(Pick(21) - 10);
      default: {
        using Wide = std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>;
        // The draw is made in 64 bits because the standard distribution is not defined for
        // character-sized types. The bounds are those of I, so the cast back loses nothing.
        return static_cast<I>(std::uniform_int_distribution<Wide>(L::min(), L::max())(_rng));
      }
    }
  }

  template <class F>
  F Floating() {
    switch (Pick(8)) {
      case 0:
        return std::numeric_limits<F>::quiet_NaN();
      case 1:
        return Pick(2) == 0 ? std::numeric_limits<F>::infinity() : -std::numeric_limits<F>::infinity();
      case 2:
        return static_cast<F>(Pick(2001) - 1000);
      case 3:
        return std::numeric_limits<F>::denorm_min();
      default: {
        const double mantissa = std::uniform_real_distribution<double>(-1.0, 1.0)(_rng);
        // The exponent runs from -60 to 59: a mantissa of 0.5 and a pick of 63 give 0.5 * 2^3 = 4.
        return static_cast<F>(std::ldexp(mantissa, Pick(120) - 60));
      }
    }
  }

  std::string Text() {
    // The zero byte is built by count, because a plain literal would end at it and add nothing.
    static const std::vector<std::string> pieces{
        "a", "Z", "7", " ", "\"", "\\", "/", "\n", "\t", std::string(1, '\0'), "\x01", "\x1f", "\x7f",
        "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x9a\x97", "\xff", "\xc3", "{", "]", ",", ":"};
    std::string text;
    const int count = Pick(4) == 0 ? 0 : Pick(24);
    for (int i = 0; i < count; ++i) text += pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
    return text;
  }

  std::mt19937 _rng;
};

}  // namespace orvane::testsupport
