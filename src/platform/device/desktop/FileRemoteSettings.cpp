/*
 * Serves integer settings from a JSON file in the data folder. Start and Refresh do the same read,
 * which builds a new set aside and swaps it in whole, so a key gone from the file falls back to
 * the caller's default. A missing or unusable file leaves the earlier values in force and notifies
 * nobody.
 */
#include "platform/device/desktop/FileRemoteSettings.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/io/Json.h"

namespace orvane::platform::desktop {

FileRemoteSettings::FileRemoteSettings(const std::filesystem::path& dataDir, Log& log)
    : _file(dataDir / FileName), _log(log) {}

void FileRemoteSettings::Start() { Read(); }

void FileRemoteSettings::Refresh() { Read(); }

int FileRemoteSettings::GetInt(std::string_view key, int defaultValue) const {
  auto it = _values.find(key);
  return it != _values.end() ? it->second : defaultValue;
}

bool FileRemoteSettings::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// Warns once per run of bad reads; a later good read clears the flag, so a new failure is logged
// again.
void FileRemoteSettings::ReportBadFile(const std::string& why) {
  if (_badFileReported) return;
  _badFileReported = true;
  _log.Warning("remote settings: ignoring " + _file.string() + ": " + why);
}

void FileRemoteSettings::Read() {
  std::error_code ec;
  if (!std::filesystem::exists(_file, ec)) {
    _log.Debug("remote settings: no " + _file.filename().string());
    return;
  }
  std::ifstream in(_file, std::ios::binary);
  if (!in.is_open()) {
    ReportBadFile("cannot open it");
    return;
  }
  std::stringstream content;
  content << in.rdbuf();
  platform::JsonResult<platform::Json::Value> parsed = platform::Json::Parse(content.str());
  if (!parsed.ok() || !parsed.value.is_object()) {
    ReportBadFile(parsed.ok() ? "not a JSON object" : parsed.error);
    return;
  }
  const platform::Json::Value& document = parsed.value;

  std::map<std::string, int, std::less<>> values;
  std::string skipped;
  for (const auto& [key, value] : document.items()) {
    bool fits = false;
    // Unsigned is tested first because is_number_integer is true for it too. 3000000000 exceeds
    // the int maximum of 2147483647 and is skipped, -5 passes through the signed branch, and 1.5
    // or text matches neither.
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    } else if (value.is_number_integer()) {
      auto number = value.get<std::int64_t>();
      fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    }
    if (fits) {
      values[key] = static_cast<int>(value.get<std::int64_t>());
    } else {
      skipped += skipped.empty() ? key : ", " + key;
    }
  }
  if (!skipped.empty()) _log.Warning("remote settings: skipped non-integer values: " + skipped);

  _badFileReported = false;
  _values = std::move(values);
  _log.Debug("remote settings: read " + std::to_string(_values.size()) + " values");
  // Raised after the swap so that subscribers calling GetInt see the new values.
  _onUpdated.Raise();
}

}  // namespace orvane::platform::desktop
