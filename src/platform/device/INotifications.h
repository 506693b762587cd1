#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/LocalNotification.h"

namespace orvane::platform {

class INotifications {
 public:
  virtual ~INotifications() = default;

  virtual void RegisterTypes(bool alert, bool badge, bool sound) = 0;
  // Returns the id the notification can be cancelled with; a given id replaces an entry with the
  // same id. Empty when it could not be scheduled.
  virtual std::string Schedule(const LocalNotification& notification) = 0;
  // False when no pending notification has this id.
  virtual bool Cancel(std::string_view id) = 0;
  virtual std::vector<LocalNotification> List() const = 0;
};

}  // namespace orvane::platform
