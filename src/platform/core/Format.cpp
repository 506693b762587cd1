#include "platform/core/Format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvane::platform {

namespace {

// The exact decimal expansion of a finite, non-zero |value|: significant digits (no
// leading zero) and the decimal exponent of the first one (value = d.ddd × 10^exponent).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ExactDecimal(double magnitude) {
  // A double's exact expansion has at most 767 significant digits, so this precision makes
  // to_chars print every digit rather than round.
  constexpr int kPrecision = 780;
  std::array<char, kPrecision + 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kPrecision);
  const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
  const size_t e = text.find('e');
  Decimal out;
  out.digits.reserve(kPrecision + 1);
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') {
      out.digits.push_back(text[i]);
    }
  }
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  out.exponent);
  return out;
}

// Keeps `count` leading digits (count >= 0), rounding half away from zero on the rest.
// May carry into a new leading digit, which raises the exponent.
Decimal RoundDigits(const Decimal& exact, int count) {
  Decimal out;
  out.exponent = exact.exponent;
  const size_t keep = static_cast<size_t>(count);
  out.digits = exact.digits.substr(0, keep);
  const bool up = keep < exact.digits.size() && exact.digits[keep] >= '5';
  if (up) {
    int i = static_cast<int>(out.digits.size()) - 1;
    while (i >= 0 && out.digits[static_cast<size_t>(i)] == '9') {
      out.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++out.digits[static_cast<size_t>(i)];
    } else {
      out.digits.insert(out.digits.begin(), '1');
      ++out.exponent;
    }
  }
  return out;
}

std::string GroupThousands(std::string_view digits, bool negative) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) {
    out.push_back('-');
  }
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      out.push_back(',');
    }
    out.push_back(digits[i]);
  }
  return out;
}

const char* NonFiniteText(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  return nullptr;
}

// General format with `precision` significant digits, invariant culture.
std::string FormatGeneral(double value, int precision) {
  if (const char* nonFinite = NonFiniteText(value)) {
    return nonFinite;
  }
  if (value == 0.0) {
    return "0";  // also for -0
  }
  Decimal d = RoundDigits(ExactDecimal(std::fabs(value)), precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
  }

  std::string out;
  if (value < 0) {
    out.push_back('-');
  }
  const int e = d.exponent;
  if (e > -5 && e < precision) {
    if (e >= 0) {
      const size_t intDigits = static_cast<size_t>(e) + 1;
      if (d.digits.size() <= intDigits) {
        out.append(d.digits);
        out.append(intDigits - d.digits.size(), '0');
      } else {
        out.append(d.digits, 0, intDigits);
        out.push_back('.');
        out.append(d.digits, intDigits, std::string::npos);
      }
    } else {
      out.append("0.");
      out.append(static_cast<size_t>(-e - 1), '0');
      out.append(d.digits);
    }
    return out;
  }

  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1, std::string::npos);
  }
  out.push_back('E');
  out.push_back(e < 0 ? '-' : '+');
  const std::string exponent = std::to_string(std::abs(e));
  if (exponent.size() < 2) {
    out.push_back('0');
  }
  out.append(exponent);
  return out;
}

}  // namespace

std::string Format::FormatN0(int64_t value) {
  // Magnitude through uint64 so INT64_MIN does not overflow.
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return GroupThousands(std::to_string(magnitude), value < 0);
}

std::string Format::FormatN0(uint64_t value) { return GroupThousands(std::to_string(value), false); }

std::string Format::FormatN0(double value) {
  if (const char* nonFinite = NonFiniteText(value)) {
    return nonFinite;
  }
  if (value == 0.0) {
    return "0";
  }
  const Decimal exact = ExactDecimal(std::fabs(value));
  // Integer digits = exponent + 1; below 0.5 in magnitude nothing survives.
  const int keep = exact.exponent + 1;
  if (keep < 0) {
    return "0";
  }
  Decimal rounded = RoundDigits(exact, keep);
  if (rounded.digits.empty()) {
    return "0";
  }
  // Restore the integer's trailing zeros that the significant digits do not carry.
  const size_t intDigits = static_cast<size_t>(rounded.exponent) + 1;
  rounded.digits.resize(intDigits, '0');
  return GroupThousands(rounded.digits, value < 0);
}

std::string Format::FormatFloat(float value) { return FormatGeneral(static_cast<double>(value), 7); }

std::string Format::FormatDouble(double value) { return FormatGeneral(value, 15); }

}  // namespace orvane::platform
