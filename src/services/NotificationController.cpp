/*
 * Keeps three local reminders pending and moves them further into the future whenever the app
 * gains focus. Awake subscribes to focus changes, Start registers the notification types and
 * schedules the first set, and OnDestroy unsubscribes. Stored ids link one run to the next, so a
 * reminder from an earlier run can be replaced.
 */
#include "services/NotificationController.h"

#include <chrono>

#include "platform/core/Runtime.h"
#include "platform/device/INotifications.h"
#include "platform/io/PreferenceStore.h"

namespace orvane {

using namespace platform;

void NotificationController::Awake() {
  runtime().applicationFocusChanged.Add(this, &NotificationController::OnApplicationFocus);
  _subscribed = true;
}

void NotificationController::Start() {
  // Registration comes first, so the types are registered before Start schedules its reminders.
  RegisterNotification();
  // An app opens with the focus: the launch counts as the first return.
  OnApplicationFocus(true);
}

void NotificationController::OnDestroy() {
  if (_subscribed) runtime().applicationFocusChanged.Remove(this, &NotificationController::OnApplicationFocus);
  _subscribed = false;
}

void NotificationController::RegisterNotification() {
  if (_registerCompleted) return;
  _registerCompleted = true;
  if (INotifications* service = runtime().Find<INotifications>()) service->RegisterTypes(true, true, true);
}

void NotificationController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) ScheduleComeBackReminders();
}

void NotificationController::ScheduleComeBackReminders() {
  // Delays are in seconds: 86400 is one day, 7 x 86400 = 604800 and 30 x 86400 = 2592000. Only the
  // last one repeats.
  Schedule(Day1NotificationKey, 86400, NotificationRepeat::None);
  Schedule(Day7NotificationKey, 604800, NotificationRepeat::None);
  Schedule(Day30NotificationKey, 2592000, NotificationRepeat::Monthly);
  // The ids must outlive a crash, or the next start could not cancel these reminders.
  if (PreferenceStore* prefs = runtime().Find<PreferenceStore>(); prefs != nullptr && !prefs->Save()) {
    runtime().log().Error("NotificationController: the reminder ids could not be saved");
  }
}

void NotificationController::Schedule(const char* key, long long delaySeconds, NotificationRepeat repeat) {
  INotifications* service = runtime().Find<INotifications>();
  PreferenceStore* prefs = runtime().Find<PreferenceStore>();
  // Without the store the id could not be kept for a later cancel, so nothing is scheduled.
  if (service == nullptr || prefs == nullptr) return;

  LocalNotification notification;
  notification.Title = Title;
  notification.Text = Message;
  notification.FireTime = std::chrono::system_clock::now() + std::chrono::seconds(delaySeconds);
  notification.Repeat = repeat;
  notification.SoundName = SoundName;
  notification.ActionLabel = ActionLabel;
  notification.UserInfo["data"] = "add what is required";

  // The old reminder must be cancelled before its id is overwritten below, or it could no longer
  // be reached.
  if (prefs->HasKey(key)) service->Cancel(prefs->GetString(key));
  const std::string id = service->Schedule(notification);
  if (id.empty()) runtime().log().Warning(std::string("NotificationController: no reminder scheduled for ") + key);
  // An empty id is stored too, replacing the one just cancelled.
  prefs->SetString(key, id);
}

}  // namespace orvane
