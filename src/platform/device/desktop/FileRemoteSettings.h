#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/IRemoteSettings.h"

namespace orvane::platform::desktop {

// Remote values on a desktop come from remote-settings.json in the data folder: one JSON object
// of integer members. Each successful read replaces the values and raises OnUpdated; a missing
// file means no values arrived, a bad file is reported once and changes nothing.
class FileRemoteSettings : public IRemoteSettings {
 public:
  static constexpr const char* FileName = "remote-settings.json";

  explicit FileRemoteSettings(const std::filesystem::path& dataDir, Log& log = Log::Global());

  void Start() override;
  void Refresh() override;
  int GetInt(std::string_view key, int defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  Event<>& OnUpdated() override { return _onUpdated; }

  const std::filesystem::path& File() const { return _file; }

 private:
  void Read();
  void ReportBadFile(const std::string& why);

  std::filesystem::path _file;
  Log& _log;
  std::map<std::string, int, std::less<>> _values;
  Event<> _onUpdated;
  bool _badFileReported = false;
};

}  // namespace orvane::platform::desktop
