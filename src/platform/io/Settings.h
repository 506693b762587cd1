#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/IoResult.h"

namespace orvane::platform {

// Build and deployment values (backend address, hash prefix, salts, ad-unit ids, links) from a
// flat JSON object of string and number members, normally assets/config/game.json.
//
// Every key can be overridden by the environment variable ORVANE_<NAME>, where NAME is the key
// with ASCII letters upper-cased and every character that is not an ASCII letter or digit
// replaced by '_':  "ServerUrl" -> ORVANE_SERVERURL, "ad.unit-id" -> ORVANE_AD_UNIT_ID.
// A variable that is set wins over the file even when it is empty; it is read at each lookup.
//
// The values include secrets: nothing here logs or reports a value, only keys.
class Settings {
 public:
  // Replaces the loaded values on success; on error the previous values stay.
  IoStatus Load(const std::filesystem::path& file);
  IoStatus LoadText(std::string_view json);

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Integer text, or a number truncated toward zero; `defaultValue` when missing, not a number or
  // out of range.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  double GetDouble(std::string_view key, double defaultValue = 0.0) const;

  static std::string EnvironmentName(std::string_view key);

  // Different for every Settings object and after every successful load, so a caller may keep a
  // value it read for as long as the revision stays the same. Environment overrides do not
  // change it: such a caller sees the variables as they were at its first lookup.
  std::uint64_t Revision() const { return _revision; }

 private:
  static std::uint64_t NextRevision();

  std::optional<std::string> Lookup(std::string_view key) const;

  std::map<std::string, std::string, std::less<>> _values;
  std::uint64_t _revision = NextRevision();
};

}  // namespace orvane::platform
