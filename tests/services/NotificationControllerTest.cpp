/*
 * Checks that the game schedules three reminders at launch and replaces them whenever it regains
 * focus or is started again. The fake notification service lists what is pending and what was
 * cancelled. The link between runs is the set of ids kept in the preferences: they name the
 * reminders to cancel before new ones are scheduled. Tests therefore compare the stored ids with
 * both lists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "platform/io/PreferenceStore.h"
#include "services/NotificationController.h"
#include "support/Harness.h"
#include "support/fakes/FakeNotifications.h"

namespace orvane {
namespace {

using platform::NotificationRepeat;
using test::Harness;

// The order matters: the tests use one index for the key, the pending reminder, its delay and its
// repeat mode.
const char* const Keys[] = {"Day1NotificationId", "Day7NotificationId", "Day30NotificationId"};

struct NotificationWorld {
  Harness h;
  NotificationWorld() {
    h.Boot();
    EXPECT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
  }
  std::vector<std::string> StoredIds() {
    std::vector<std::string> ids;
    for (const char* key : Keys) ids.push_back(h.Prefs().GetString(key));
    return ids;
  }
};

// Seconds from now until the reminder fires.
long long DueIn(const platform::LocalNotification& n) {
  // This uses the real system clock, not game time, and the cast drops the fraction of a second. A
  // reminder set for 86400 seconds ahead may read 86399 a moment later, which is why the caller
  // allows a margin of 5.
  return std::chrono::duration_cast<std::chrono::seconds>(n.FireTime - std::chrono::system_clock::now()).count();
}

TEST(NotificationController, TheLaunchSchedulesTheThreeRemindersWithTheirTexts) {
  NotificationWorld w;
  EXPECT_EQ(w.h.Notifications().RegisterCount(), 1);
  EXPECT_TRUE(w.h.Notifications().RegisteredAlert());
  EXPECT_TRUE(w.h.Notifications().RegisteredBadge());
  EXPECT_TRUE(w.h.Notifications().RegisteredSound());

  const auto pending = w.h.Notifications().List();
  ASSERT_EQ(pending.size(), 3u);
  // One day is 86400 seconds, 7 days are 7 * 86400 = 604800 and 30 days are 30 * 86400 = 2592000.
  const long long delays[] = {86400, 604800, 2592000};
  const NotificationRepeat repeats[] = {NotificationRepeat::None, NotificationRepeat::None,
                                        NotificationRepeat::Monthly};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(Keys[i]);
    const auto& n = pending[i];
    EXPECT_EQ(n.Title, "Orvane Drive");
    EXPECT_EQ(n.Text, "\U0001F3CE\uFE0F Lets race now! \U0001F3CE\uFE0F");
    EXPECT_NEAR(static_cast<double>(DueIn(n)), static_cast<double>(delays[i]), 5.0);
    EXPECT_EQ(n.Repeat, repeats[i]);
    EXPECT_EQ(n.SoundName, "Notification.mp3");
    EXPECT_EQ(n.ActionLabel, "Play");
    EXPECT_EQ(n.UserInfo, (std::map<std::string, std::string>{{"data", "add what is required"}}));
    // The stored id has to match the scheduled one, since it is what a later focus gain or launch
    // uses to cancel this reminder.
    EXPECT_EQ(w.h.Prefs().GetString(Keys[i]), n.Id);
  }
}

TEST(NotificationController, EveryFocusGainReplacesTheRemindersAndLosingItDoesNothing) {
  NotificationWorld w;
  const std::vector<std::string> first = w.StoredIds();

  // Raising the event directly stands for the window losing focus. The ids must stay the same and
  // nothing may be cancelled.
  w.h.runtime().applicationFocusChanged.Raise(false);
  EXPECT_EQ(w.StoredIds(), first);
  EXPECT_TRUE(w.h.Notifications().CancelledIds().empty());

  w.h.runtime().applicationFocusChanged.Raise(true);
  w.h.runtime().applicationFocusChanged.Raise(true);
  const std::vector<std::string> latest = w.StoredIds();
  // The second gain cancelled the first gain's reminders, which had cancelled the launch's.
  const auto& cancelled = w.h.Notifications().CancelledIds();
  // Three ids come from the launch and three from the first gain, which makes 6. Those of the
  // second gain are still pending.
  ASSERT_EQ(cancelled.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(cancelled.begin(), cancelled.begin() + 3), first);

  const auto pending = w.h.Notifications().List();
  ASSERT_EQ(pending.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pending[i].Id, latest[i]);
    // New reminders get new ids; a reused id could not be told apart from the cancelled one.
    EXPECT_NE(latest[i], first[i]);
  }
  // Permission is asked for once at launch and not again with each rescheduling.
  EXPECT_EQ(w.h.Notifications().RegisterCount(), 1);
}

TEST(NotificationController, ARestartCancelsTheRemindersOfTheRunBefore) {
  const std::filesystem::path dir = test::MakeTempDir("orvane-reminders");
  std::vector<std::string> before;
  {
    Harness h(test::HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
    // The ids are copied out here because this harness and its preferences end with the scope.
    for (const char* key : Keys) before.push_back(h.Prefs().GetString(key));
  }
  Harness h(test::HarnessOptions::InDir(dir));
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
  // The second harness has a new fake with an empty list, so these cancellations can only come
  // from ids read back from disk. Equality also fixes their order and rules out extra ones.
  EXPECT_EQ(h.Notifications().CancelledIds(), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
