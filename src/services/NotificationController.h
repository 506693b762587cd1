#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/device/LocalNotification.h"

namespace orvane {

// Come-back reminders after a day, a week and a month, pushed back every time the app gains the
// focus. The id of each kind's pending reminder is kept in the preference store, so scheduling a
// kind again cancels the one before: at most one of each is ever pending.
class NotificationController : public platform::Component {
 public:
  static constexpr const char* Day1NotificationKey = "Day1NotificationId";
  static constexpr const char* Day7NotificationKey = "Day7NotificationId";
  static constexpr const char* Day30NotificationKey = "Day30NotificationId";

  static constexpr const char* Title = "Orvane Drive";
  // Each racing car is followed by the emoji presentation selector.
  static constexpr const char* Message = "\xF0\x9F\x8F\x8E\xEF\xB8\x8F Lets race now! \xF0\x9F\x8F\x8E\xEF\xB8\x8F";
  static constexpr const char* SoundName = "Notification.mp3";
  static constexpr const char* ActionLabel = "Play";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Registers alert, badge and sound once per controller; later calls do nothing.
  void RegisterNotification();
  // Gaining the focus reschedules the three reminders; losing it does nothing.
  void OnApplicationFocus(bool hasFocus);

 private:
  void ScheduleComeBackReminders();
  void Schedule(const char* key, long long delaySeconds, platform::NotificationRepeat repeat);

  bool _registerCompleted = false;
  bool _subscribed = false;
};

}  // namespace orvane
