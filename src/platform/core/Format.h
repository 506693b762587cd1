#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvane::platform {

template <typename T>
concept FormatInteger = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                        !std::same_as<std::remove_cv_t<T>, char> &&
                        !std::same_as<std::remove_cv_t<T>, char8_t> &&
                        !std::same_as<std::remove_cv_t<T>, char16_t> &&
                        !std::same_as<std::remove_cv_t<T>, char32_t> &&
                        !std::same_as<std::remove_cv_t<T>, wchar_t>;

// Number → text exactly as the game shows it, independent of the OS locale:
// "." decimal point, "," thousands separator, "-" sign.
class Format {
 public:
  Format() = delete;

  // Thousands separators, no decimals: 1234567 -> "1,234,567".
  static std::string FormatN0(int64_t value);
  static std::string FormatN0(uint64_t value);
  // Rounded half away from zero on the exact binary value; never "-0".
  static std::string FormatN0(double value);
  template <FormatInteger T>
  static std::string FormatN0(T value) {
    if constexpr (std::is_signed_v<T>) {
      return FormatN0(static_cast<int64_t>(value));
    } else {
      return FormatN0(static_cast<uint64_t>(value));
    }
  }

  // Default text of a float: 7 significant digits, fixed unless the exponent is below -4
  // or at least 7 ("1.234568E+07"), "NaN" / "Infinity" / "-Infinity", and -0 prints "0".
  static std::string FormatFloat(float value);
  // Same rules with 15 significant digits (scientific from an exponent of 15).
  static std::string FormatDouble(double value);

  // What string concatenation of a value gives.
  static std::string ToString(float value) { return FormatFloat(value); }
  static std::string ToString(double value) { return FormatDouble(value); }
  static std::string ToString(bool value) { return value ? "True" : "False"; }
  static std::string ToString(std::string_view value) { return std::string(value); }
  static std::string ToString(const char* value) { return value ? std::string(value) : std::string(); }
  static std::string ToString(char value) { return std::string(1, value); }
  template <FormatInteger T>
  static std::string ToString(T value) {
    return std::to_string(value);
  }

  // "LEVEL " + 7 style joining: strings pass through, numbers use ToString.
  template <typename... Args>
  static std::string Concat(const Args&... args) {
    std::string out;
    (out.append(ToString(args)), ...);
    return out;
  }
};

}  // namespace orvane::platform
