#pragma once

#include <string>

#include "platform/device/LocalNotification.h"

namespace orvane::platform::desktop {

// Hands scheduled reminders to the desktop so they appear while the game is closed.
class ReminderDelivery {
 public:
  virtual ~ReminderDelivery() = default;
  // False (already logged) when the desktop refused it.
  virtual bool Arm(const LocalNotification& notification) = 0;
  virtual void Disarm(const std::string& id) = 0;
};

}  // namespace orvane::platform::desktop
