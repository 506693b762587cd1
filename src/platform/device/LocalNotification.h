#pragma once

#include <chrono>
#include <map>
#include <string>

namespace orvane::platform {

enum class NotificationRepeat { None, Daily, Weekly, Monthly };

// One reminder as handed to the notification service.
struct LocalNotification {
  // Empty when scheduling lets the service pick one; the service fills it in.
  std::string Id;
  std::string Title;
  std::string Text;
  std::chrono::system_clock::time_point FireTime{};
  NotificationRepeat Repeat = NotificationRepeat::None;
  std::string SoundName;
  // Label of the action that opens the app ("Play").
  std::string ActionLabel;
  std::map<std::string, std::string> UserInfo;
};

}  // namespace orvane::platform
