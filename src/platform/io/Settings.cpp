/*
 * Loads settings from a flat JSON object and answers lookups by key. Load reads the file and hands
 * its text to LoadText, which keeps each member as text. Every getter goes through Lookup, which
 * tries the environment before the loaded map. The numeric getters parse the text on each call, so
 * both sources follow the same rules.
 */
#include "platform/io/Settings.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/io/Json.h"

namespace orvane::platform {

namespace {

// The whole text must be the number: "12px", " 12" and "+5" are refused, whatever the locale.
template <class N>
bool ParseWhole(std::string_view text, N& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

IoStatus Settings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return IoStatus::Failure("cannot read " + file.string());
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return IoStatus::Failure("cannot read " + file.string());
  IoStatus status = LoadText(content.str());
  if (!status.ok()) return IoStatus::Failure(file.string() + ": " + status.error);
  return status;
}

IoStatus Settings::LoadText(std::string_view json) {
  JsonResult<Json::Value> parsed = Json::Parse(json);
  if (!parsed.ok()) return IoStatus::Failure(std::move(parsed.error));
  if (!parsed.value.is_object()) return IoStatus::Failure("settings must be a JSON object");
  // Filled on the side, so a bad member found halfway leaves _values and the revision as they
  // were.
  std::map<std::string, std::string, std::less<>> values;
  for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it) {
    const Json::Value& value = it.value();
    if (value.is_string()) {
      values.insert_or_assign(it.key(), value.get<std::string>());
    } else if (value.is_number()) {
      values.insert_or_assign(it.key(), Json::Dump(value));
    } else {
      return IoStatus::Failure("setting \"" + it.key() + "\" must be a string or a number");
    }
  }
  _values = std::move(values);
  _revision = NextRevision();
  return IoStatus::Success();
}

std::uint64_t Settings::NextRevision() {
  // Shared by all Settings objects and atomic, so two threads loading different objects cannot
  // draw the same number.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "ORVANE_";
  for (char c : key) {
    // Works byte by byte: a UTF-8 letter of two bytes becomes two underscores.
    if (c >= 'a' && c <= 'z') {
      name += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    } else {
      name += '_';
    }
  }
  return name;
}

std::optional<std::string> Settings::Lookup(std::string_view key) const {
  // An empty variable is not a number, so the numeric getters then return their default even if
  // the file has a value.
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

bool Settings::Has(std::string_view key) const { return Lookup(key).has_value(); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<std::string> value = Lookup(key);
  return value ? std::move(*value) : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  std::optional<std::string> value = Lookup(key);
  if (!value) return defaultValue;
  int whole = 0;
  if (ParseWhole(*value, whole)) return whole;
  double number = 0;
  // "nan" and "inf" parse as doubles, and a NaN would pass both range comparisons below.
  if (!ParseWhole(*value, number) || !std::isfinite(number)) return defaultValue;
  double t = std::trunc(number);
  // Casting an out-of-range double to int is undefined, so the range is checked first. "2.9" gives
  // 2, "1e3" gives 1000, and "3000000000" gives the default.
  if (t < static_cast<double>(std::numeric_limits<int>::min()) || t > static_cast<double>(std::numeric_limits<int>::max())) {
    return defaultValue;
  }
  return static_cast<int>(t);
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
  std::optional<std::string> value = Lookup(key);
  double number = 0;
  if (!value || !ParseWhole(*value, number)) return defaultValue;
  return number;
}

}  // namespace orvane::platform
