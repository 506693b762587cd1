#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/INotifications.h"

namespace orvane::platform::desktop {

// Keeps scheduled reminders in notifications.json in the data folder. A desktop has nothing to
// fire them, but the entries, their ids and cancellation behave as on a phone and survive restarts.
class FileNotifications : public INotifications {
 public:
  static constexpr const char* FileName = "notifications.json";

  explicit FileNotifications(const std::filesystem::path& dataDir, Log& log = Log::Global());

  void RegisterTypes(bool alert, bool badge, bool sound) override;
  std::string Schedule(const LocalNotification& notification) override;
  bool Cancel(std::string_view id) override;
  std::vector<LocalNotification> List() const override;

  const std::filesystem::path& File() const { return _file; }

 private:
  void Load();
  bool Save();
  std::string NewId();

  std::filesystem::path _file;
  Log& _log;
  std::vector<LocalNotification> _entries;
  std::mt19937_64 _random;
};

}  // namespace orvane::platform::desktop
