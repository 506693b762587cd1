/*
 * Writes JSON values as text and parses text back under limits. Dump walks a value through
 * AppendValue, which hands numbers and strings to small writers; the Append functions of Json
 * expose those same writers to the header's direct record writer, so both routes give the same
 * bytes. Parse tests size, nesting and NUL bytes before nlohmann sees the text, and turns its
 * exceptions into failures that carry a position or a reason but not the input.
 */
#include "platform/io/Json.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <exception>
#include <optional>
#include <system_error>

namespace orvane::platform {

namespace {

// Serves the 64-bit integers, which need at most 20 characters, so the buffer has room to spare.
// to_chars ignores the locale and adds no grouping.
template <class N>
void AppendNumberText(std::string& out, N value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) {
    out += "null";
    return;
  }
  out.append(buffer, end);
}

void AppendDoubleText(std::string& out, double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The shortest digits that read back to the same double, laid out the way JavaScript prints
  // numbers: plain notation from 1e-6 up to 1e21, exponent notation outside, no ".0" on whole
  // numbers (3.0 -> "3", 1e21 -> "1e+21").
  char buffer[64];
  // Scientific form is asked for because it splits cleanly into digits and exponent: 1234.5 gives
  // "1.2345e+03", from which the layout below is rebuilt.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc()) {
    out += "null";
    return;
  }
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // The sign goes out first so that only digits are left to lay out. Negative zero keeps it and is
  // written as -0.
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // from_chars does not accept a leading plus; left in place, it would make the exponent stay 0.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  const int k = static_cast<int>(digits.size());
  // k counts the digits and n says how many of them stand before the decimal point. For 1234.5, k
  // is 5 and n is 4.
  const int n = exponent + 1;
  // Whole numbers, padded with zeros: 1500 has digits "15" and n = 4, so two zeros follow.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: "12345" with n = 4 becomes 1234.5.
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // Below one: 0.00012 has digits "12" and n = -3, so three zeros follow the point.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    // Exponent form, with n - 1 as the exponent: 1.5e-7 has n = -6 and misses the branch above by
    // one.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 < 0 ? "e-" : "e+";
    out += std::to_string(n - 1 < 0 ? -(n - 1) : n - 1);
  }
}

// Tells whether text can go between quotes untouched. A false answer only sends it down the slower
// nlohmann route, so being too strict costs time, not correctness.
bool IsPlainAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendStringText(std::string& out, std::string_view text) {
  if (IsPlainAscii(text)) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  // nlohmann escapes control characters and, with `replace`, turns invalid UTF-8 into U+FFFD
  // instead of throwing.
  out += Json::Value(std::string(text)).dump(-1, ' ', false, Json::Value::error_handler_t::replace);
}

void AppendIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 4, ' '); }

// Recurses once per nesting level without a limit of its own. Parsed values are bounded by
// kMaxDepth; one built in code must be kept shallow by its maker.
void AppendValue(std::string& out, const Json::Value& value, bool pretty, int depth) {
  using Type = Json::Value::value_t;
  switch (value.type()) {
    // Discarded and binary values have no JSON form, so they are written like null.
    case Type::null:
    case Type::discarded:
    case Type::binary:
      out += "null";
      return;
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::number_integer:
      AppendNumberText(out, value.get<std::int64_t>());
      return;
    case Type::number_unsigned:
      AppendNumberText(out, value.get<std::uint64_t>());
      return;
    case Type::number_float:
      AppendDoubleText(out, value.get<double>());
      return;
    case Type::string:
      AppendStringText(out, value.get_ref<const std::string&>());
      return;
    case Type::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      // Value is an ordered_json, so members come out in insertion order; for records that is the
      // declared order.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        if (pretty) {
          out += '\n';
          AppendIndent(out, depth + 1);
        }
        AppendStringText(out, it.key());
        out += pretty ? ": " : ":";
        AppendValue(out, it.value(), pretty, depth + 1);
      }
      if (pretty) {
        out += '\n';
        AppendIndent(out, depth);
      }
      out += '}';
      return;
    }
    case Type::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        if (pretty) {
          out += '\n';
          AppendIndent(out, depth + 1);
        }
        AppendValue(out, element, pretty, depth + 1);
      }
      if (pretty) {
        out += '\n';
        AppendIndent(out, depth);
      }
      out += ']';
      return;
    }
  }
  out += "null";
}

// The byte offset where nesting first goes deeper than `limit`, if it does. Brackets inside
// strings do not count; malformed text is left for the parser to refuse.
std::optional<std::size_t> FirstTooDeep(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character too, so that \" does not end the string early.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // Depth equal to the limit still passes: with a limit of 2, "[[[" is reported at offset 2.
        if (++depth > limit) return i;
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth around to a huge value.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

void Json::AppendSigned(std::string& out, std::int64_t value) { AppendNumberText(out, value); }
void Json::AppendUnsigned(std::string& out, std::uint64_t value) { AppendNumberText(out, value); }
void Json::AppendDouble(std::string& out, double value) { AppendDoubleText(out, value); }
void Json::AppendString(std::string& out, std::string_view text) { AppendStringText(out, text); }

std::string Json::Dump(const Value& value, bool pretty) {
  std::string out;
  AppendValue(out, value, pretty, 0);
  return out;
}

JsonResult<Json::Value> Json::Parse(std::string_view text) { return Parse(text, kMaxTextBytes); }

// maxBytes replaces only the size limit, and text of exactly that size is accepted; the nesting
// limit holds whatever the caller passes.
JsonResult<Json::Value> Json::Parse(std::string_view text, std::size_t maxBytes) {
  if (text.empty()) return JsonResult<Value>::Failure("empty JSON text");
  if (text.size() > maxBytes) {
    return JsonResult<Value>::Failure("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                                      std::to_string(maxBytes));
  }
  if (std::optional<std::size_t> at = FirstTooDeep(text, kMaxDepth)) {
    return JsonResult<Value>::Failure("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                                      std::to_string(*at));
  }
  // nlohmann stops at a NUL byte as if the text ended there, which would accept "{}\0junk". A raw
  // NUL is never valid JSON.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return JsonResult<Value>::Failure("malformed JSON at byte " + std::to_string(nul));
  }
  try {
    return JsonResult<Value>::Success(Value::parse(text.begin(), text.end()));
  } catch (const Value::parse_error& e) {
    // The exception's own message may quote the input, so only its byte position is passed on.
    return JsonResult<Value>::Failure("malformed JSON at byte " + std::to_string(e.byte));
  } catch (const Value::out_of_range&) {
    // Thrown for numbers too large for a double, such as 1e999.
    return JsonResult<Value>::Failure("malformed JSON: number out of range");
  } catch (const std::exception&) {
    return JsonResult<Value>::Failure("malformed JSON");
  }
}

}  // namespace orvane::platform
