#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/desktop/ReminderDelivery.h"

namespace orvane::platform::desktop {

// Delivers reminders through the user's systemd: each one becomes a transient timer
// ("orvane-reminder-<id>.timer") that runs notify-send at its fire time, monthly ones again every
// 30 days. Commands are run directly (no shell), so no text can turn into a command.
class SystemdTimerDelivery : public ReminderDelivery {
 public:
  // Runs argv and returns its exit status (-1 when it could not be started).
  using Runner = std::function<int(const std::vector<std::string>& argv)>;

  SystemdTimerDelivery(Runner runner, Log& log = Log::Global());

  // A delivery when this is a user session with a bus, systemd-run and notify-send; else null,
  // with why filled in.
  static std::unique_ptr<SystemdTimerDelivery> Detect(std::string& why, Log& log = Log::Global());
  static int Run(const std::vector<std::string>& argv);

  bool Arm(const LocalNotification& notification) override;
  void Disarm(const std::string& id) override;

  // The timer's unit name: only letters and digits of the id survive, the rest is hex-escaped.
  static std::string UnitName(const std::string& id);
  static std::vector<std::string> ArmCommand(const LocalNotification& notification);
  static std::vector<std::string> DisarmCommand(const std::string& id);

 private:
  Runner _runner;
  Log& _log;
};

}  // namespace orvane::platform::desktop
