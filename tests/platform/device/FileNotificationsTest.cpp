/*
 * Tests the notification store that keeps its entries in notifications.json inside a given folder.
 * Several tests change the list through one FileNotifications and then open another on the same
 * folder, so what they compare has been through the disk. The others start from damaged files or
 * from a folder that cannot be written.
 */
#include "platform/device/desktop/FileNotifications.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/CapturedLog.h"
#include "platform/device/DeviceTestDir.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;
using devicetest::DeviceTestDir;
using namespace std::chrono_literals;

LocalNotification Reminder(std::chrono::seconds delay) {
  LocalNotification n;
  n.Title = "Orvane Drive";
  n.Text = "\xF0\x9F\x8F\x8E\xEF\xB8\x8F Lets race now! \xF0\x9F\x8F\x8E\xEF\xB8\x8F";
  // Counted from a fixed moment and not from now, so two calls with the same delay give equal
  // times that can be compared after a reload.
  n.FireTime = std::chrono::system_clock::time_point(1'700'000'000s + delay);
  n.Repeat = NotificationRepeat::Monthly;
  n.SoundName = "Notification.mp3";
  n.ActionLabel = "Play";
  n.UserInfo["data"] = "add what is required";
  return n;
}

TEST(FileNotificationsTest, ScheduledEntriesSurviveARestartWithEveryField) {
  DeviceTestDir dir;
  std::string dayId;
  std::string weekId;
  {
    // The inner block ends this object before the folder is opened again, as a restart would.
    FileNotifications notifications(dir.Path());
    dayId = notifications.Schedule(Reminder(86400s));
    weekId = notifications.Schedule(Reminder(604800s));
  }
  ASSERT_FALSE(dayId.empty());
  EXPECT_NE(dayId, weekId);
  // No temporary file may be left once the writes are done.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "notifications.json.tmp"));

  FileNotifications reopened(dir.Path());
  auto list = reopened.List();
  ASSERT_EQ(list.size(), 2u);
  // Built anew from the same delay; the id is the one part Schedule chose, so it is copied in.
  LocalNotification expected = Reminder(86400s);
  expected.Id = dayId;
  EXPECT_EQ(list[0].Id, expected.Id);
  EXPECT_EQ(list[0].Title, expected.Title);
  EXPECT_EQ(list[0].Text, expected.Text);
  EXPECT_EQ(list[0].FireTime, expected.FireTime);
  EXPECT_EQ(list[0].Repeat, NotificationRepeat::Monthly);
  EXPECT_EQ(list[0].SoundName, "Notification.mp3");
  EXPECT_EQ(list[0].ActionLabel, "Play");
  EXPECT_EQ(list[0].UserInfo, expected.UserInfo);
  EXPECT_EQ(list[1].Id, weekId);
}

TEST(FileNotificationsTest, CancelRemovesOnlyThatIdAndPersists) {
  DeviceTestDir dir;
  FileNotifications notifications(dir.Path());
  const std::string first = notifications.Schedule(Reminder(1s));
  const std::string second = notifications.Schedule(Reminder(2s));

  EXPECT_TRUE(notifications.Cancel(first));
  // The entry is already gone, so the second cancel reports false, just like an unknown id.
  EXPECT_FALSE(notifications.Cancel(first));
  EXPECT_FALSE(notifications.Cancel("no-such-id"));

  FileNotifications reopened(dir.Path());
  ASSERT_EQ(reopened.List().size(), 1u);
  EXPECT_EQ(reopened.List()[0].Id, second);
}

TEST(FileNotificationsTest, ScheduleWithAGivenIdReplacesThatEntry) {
  DeviceTestDir dir;
  FileNotifications notifications(dir.Path());
  LocalNotification n = Reminder(10s);
  // A given id is kept instead of a new one being made. The second Schedule overwrites the entry,
  // leaving one that fires at 10 + 60 = 70 s after the base time.
  n.Id = "day1";
  EXPECT_EQ(notifications.Schedule(n), "day1");
  n.FireTime += 60s;
  EXPECT_EQ(notifications.Schedule(n), "day1");

  FileNotifications reopened(dir.Path());
  ASSERT_EQ(reopened.List().size(), 1u);
  EXPECT_EQ(reopened.List()[0].FireTime, n.FireTime);
}

TEST(FileNotificationsTest, UnreadableFileIsKeptAsideAndTheServiceStartsEmpty) {
  // Four kinds of damage: broken JSON, an array at the top, a list of the wrong type, and an empty
  // file. Each must end up unchanged under the .bad name.
  for (const std::string content : {"{not json", "[1,2]", R"({"notifications":"x"})", ""}) {
    SCOPED_TRACE(content);
    DeviceTestDir dir;
    dir.Write("notifications.json", content);
    CapturedLog log;
    FileNotifications notifications(dir.Path(), log.Log());
    EXPECT_TRUE(notifications.List().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(dir.Read("notifications.json.bad"), content);

    // The service still works afterwards and writes a new file, which a second object can read.
    EXPECT_FALSE(notifications.Schedule(Reminder(5s)).empty());
    EXPECT_EQ(FileNotifications(dir.Path()).List().size(), 1u);
  }
}

TEST(FileNotificationsTest, EntriesWithoutIdOrFireTimeAreSkipped) {
  DeviceTestDir dir;
  // One bad entry does not spoil the rest. The second has no id, the third has text for its time
  // and the last is not an object; the first shows that four fields are enough.
  dir.Write("notifications.json", R"({"version":1,"notifications":[
      {"id":"a","title":"t","text":"x","fireTime":100},
      {"title":"no id","fireTime":100},
      {"id":"b","fireTime":"soon"},
      7]})");
  FileNotifications notifications(dir.Path());
  ASSERT_EQ(notifications.List().size(), 1u);
  EXPECT_EQ(notifications.List()[0].Id, "a");
}

TEST(FileNotificationsTest, FailedWriteReportsAnEmptyIdAndKeepsNothing) {
  DeviceTestDir dir;
  // A plain file where the data folder should be: nothing can be written under it.
  dir.Write("blocked", "x");
  CapturedLog log;
  FileNotifications notifications(dir.Path() / "blocked", log.Log());
  // When the write fails, the entry must leave memory too, so that List does not show something a
  // restart would lose.
  EXPECT_EQ(notifications.Schedule(Reminder(1s)), "");
  EXPECT_TRUE(notifications.List().empty());
  EXPECT_GE(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace orvane::platform::desktop
