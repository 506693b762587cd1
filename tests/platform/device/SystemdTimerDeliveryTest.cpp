/*
 * Checks how a reminder becomes a systemd user timer that runs notify-send, without starting any
 * process. The command builders are static and compared as argument lists. The last test passes a
 * recording function as the runner and hands the delivery to FileNotifications, so scheduling,
 * replacing and cancelling can be followed as the sequence of commands they produce.
 */
#include "platform/device/desktop/SystemdTimerDelivery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/CapturedLog.h"
#include "platform/device/DeviceTestDir.h"
#include "platform/device/desktop/FileNotifications.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;
using devicetest::DeviceTestDir;
using namespace std::chrono_literals;
using Commands = std::vector<std::vector<std::string>>;

LocalNotification Reminder(NotificationRepeat repeat) {
  LocalNotification n;
  n.Id = "a1b2";
  n.Title = "Orvane Drive";
  n.Text = "\xF0\x9F\x8F\x8E\xEF\xB8\x8F Lets race now! \xF0\x9F\x8F\x8E\xEF\xB8\x8F";
  n.FireTime = std::chrono::system_clock::time_point(1'800'000'000s);  // 2027-01-15 08:00:00 UTC
  n.Repeat = repeat;
  return n;
}

TEST(SystemdTimerDelivery, ARemindersTimerRunsNotifySendAtItsTimeAndMonthlyOnesRepeat) {
  const std::vector<std::string> once = SystemdTimerDelivery::ArmCommand(Reminder(NotificationRepeat::None));
  // Each element reaches the program as one argument, so the title needs no quotes despite its
  // space. The first word without dashes, notify-send, begins the command that the timer runs.
  EXPECT_EQ(once, (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--unit=orvane-reminder-a1b2",
                                            "--on-calendar=2027-01-15 08:00:00 UTC",
                                            "--timer-property=AccuracySec=1min", "notify-send",
                                            "--app-name=Orvane Drive", "Orvane Drive",
                                            "\xF0\x9F\x8F\x8E\xEF\xB8\x8F Lets race now! \xF0\x9F\x8F\x8E\xEF\xB8\x8F"}));
  const std::vector<std::string> monthly = SystemdTimerDelivery::ArmCommand(Reminder(NotificationRepeat::Monthly));
  // The repeat option goes right after AccuracySec, in the place where the one-time command has
  // notify-send. It must come before the command, or it would be passed to notify-send. A month is
  // counted as 30 days, not by the calendar.
  EXPECT_EQ(monthly[6], "--timer-property=OnUnitActiveSec=30d");
  // Stops the unit named by --unit with .timer added, so both commands must build the name the
  // same way.
  EXPECT_EQ(SystemdTimerDelivery::DisarmCommand("a1b2"),
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "orvane-reminder-a1b2.timer"}));
}

TEST(SystemdTimerDelivery, IdsAndTextsCannotEscapeTheirPlace) {
  // Characters outside the allowed set become an underscore and two hex digits: "." is 2e, "/" is
  // 2f, a space is 20 and ";" is 3b. The id therefore cannot form a path or a second argument.
  EXPECT_EQ(SystemdTimerDelivery::UnitName("../x y;rm"), "orvane-reminder-_2e_2e_2fx_20y_3brm");
  LocalNotification n = Reminder(NotificationRepeat::None);
  n.Text = "win $HOME";
  EXPECT_EQ(SystemdTimerDelivery::ArmCommand(n).back(), "win $$HOME");  // systemd turns $$ into $
}

TEST(SystemdTimerDelivery, FileNotificationsArmOnScheduleAndDisarmOnCancelOrReplace) {
  DeviceTestDir dir;
  CapturedLog log;
  Commands commands;
  int status = 0;
  // The runner records each command and returns the exit status chosen by the test. It holds
  // references, so commands and status are declared before the object that ends up owning it.
  auto delivery = std::make_unique<SystemdTimerDelivery>(
      [&](const std::vector<std::string>& argv) {
        commands.push_back(argv);
        return status;
      },
      log.Log());
  FileNotifications notifications(dir.Path(), log.Log(), std::move(delivery));

  LocalNotification n = Reminder(NotificationRepeat::None);
  // An empty id asks Schedule to make one; the timer must carry that new id, not the empty one.
  n.Id.clear();
  const std::string id = notifications.Schedule(n);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0][0], "systemd-run");
  EXPECT_EQ(commands[0][3], "--unit=" + SystemdTimerDelivery::UnitName(id));

  n.Id = id;
  notifications.Schedule(n);  // the same id again: the old timer goes first
  // One command before, plus a disarm and a new arm, makes three.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[1], SystemdTimerDelivery::DisarmCommand(id));
  EXPECT_EQ(commands[2][0], "systemd-run");

  EXPECT_TRUE(notifications.Cancel(id));
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[3], SystemdTimerDelivery::DisarmCommand(id));

  // An id the file no longer knows may still have a timer on the desktop.
  EXPECT_FALSE(notifications.Cancel("lost"));
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[4], SystemdTimerDelivery::DisarmCommand("lost"));

  // A refusing desktop is reported; the reminder stays in the schedule.
  status = 1;
  // With the id cleared, this is a new reminder, so no disarm comes first.
  n.Id.clear();
  const std::string kept = notifications.Schedule(n);
  EXPECT_FALSE(kept.empty());
  // The earlier reminder was cancelled, so the one left is the reminder whose timer was refused.
  EXPECT_EQ(notifications.List().size(), 1u);
  // A count of one also shows that the steps before the refusal logged no warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace orvane::platform::desktop
