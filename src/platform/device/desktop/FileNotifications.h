#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/INotifications.h"
#include "platform/device/desktop/ReminderDelivery.h"

namespace orvane::platform::desktop {

// Keeps scheduled reminders in notifications.json in the data folder: the entries, their ids and
// cancellation behave as on a phone and survive restarts. With a delivery each reminder is also
// handed to the desktop so it fires while the game is closed; without one (no user session) the
// schedule is kept only, which is said once.
class FileNotifications : public INotifications {
 public:
  static constexpr const char* FileName = "notifications.json";

  explicit FileNotifications(const std::filesystem::path& dataDir, Log& log = Log::Global(),
                             std::unique_ptr<ReminderDelivery> delivery = nullptr);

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
  std::unique_ptr<ReminderDelivery> _delivery;
  std::vector<LocalNotification> _entries;
  std::mt19937_64 _random;
};

}  // namespace orvane::platform::desktop
