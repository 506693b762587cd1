/*
 * Exercises the setters of the user record and follows each change through three places: the
 * controller, the preference store's memory and flushed storage. A table pairs each operation with
 * a predicate on the record, its flush behaviour and its events, and two tests run the whole
 * table. The remaining tests cover subscriptions, unsaved edits of the car list, the account
 * takeover, per-run values and what may appear in the log. The fixture's world is launched and
 * booted first, so a saved record with one session exists before a test body runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

// Boot follows Launch because the tests need a loaded record; tests that plant their own record
// launch again afterwards.
class UserOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Launch();
    world.Boot();
  }
  ProfileTestWorld world;
};

// One row of the table: apply makes the change, and applied recognises it in any copy of the
// record, whether from memory or from storage.
struct Operation {
  const char* name;
  std::function<void(UserController&)> apply;
  std::function<bool(const User&)> applied;
  // True when the setter itself flushes; false when the change waits in the store's memory for a
  // later flush.
  bool flushes;
  std::vector<std::string> events;
};

// Order matters for the test that runs all rows on one world: the first inventory row expects
// exactly {4}, and after the {7, 7} row its append would give {7, 7, 4}.
std::vector<Operation> Operations() {
  return {
      {"SetLevel",
       [](UserController& u) { u.SetLevel(5); },
       [](const User& r) { return r.Level == 5; },
       true,
       {"level"}},
      {"SetGold",
       [](UserController& u) { u.SetGold(-120); },
       [](const User& r) { return r.Gold == -120; },
       false,
       {"gold"}},
      {"SetSelectedCarId",
       [](UserController& u) { u.SetSelectedCarId(3); },
       [](const User& r) { return r.SelectedCarId == 3; },
       false,
       {"car"}},
      {"SetCarInventory",
       [](UserController& u) {
         // The getter hands out the controller's own list, so the setter is called here with a
         // reference to the very object it updates and has to cope with that aliasing.
         std::vector<int>& list = u.GetCarInventory();
         list.push_back(4);
         u.SetCarInventory(list);
       },
       [](const User& r) { return r.CarInventory == std::vector<int>{4}; },
       false,
       {"inventory"}},
      {"SetCarInventory with another list",
       [](UserController& u) {
         u.SetCarInventory({7, 7});
       },
       [](const User& r) {
         return r.CarInventory == std::vector<int>{7, 7};
       },
       false,
       {"inventory"}},
      {"SetInterstitialWatchCount",
       [](UserController& u) { u.SetInterstitialWatchCount(6); },
       [](const User& r) { return r.InterstitialWatchCount == 6; },
       false,
       {}},
      {"SetRewardedWatchCount",
       [](UserController& u) { u.SetRewardedWatchCount(2); },
       [](const User& r) { return r.RewardedWatchCount == 2; },
       false,
       {}},
      {"SetFogDensityAbStatus",
       [](UserController& u) { u.SetFogDensityAbStatus(0); },
       [](const User& r) { return r.FogDensityStatus == 0; },
       true,
       {}},
      {"SetIsFbLoggedIn",
       [](UserController& u) { u.SetIsFbLoggedIn(true); },
       [](const User& r) { return r.IsFbLoggedIn; },
       true,
       {}},
      {"SetIsGdprAccepted",
       [](UserController& u) { u.SetIsGdprAccepted(); },
       [](const User& r) { return r.IsGdprAccepted; },
       true,
       {}},
      {"IncreaseSessionCount",
       [](UserController& u) { u.IncreaseSessionCount(); },
       [](const User& r) { return r.SessionCount == 2; },
       true,
       {}},
  };
}

TEST_F(UserOperations, FlushedChangesSurviveACrashStoredOnesWaitForTheNextFlush) {
  // A fresh world per row keeps an earlier flushing setter from carrying an unflushed change into
  // storage.
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    ProfileTestWorld w;
    // Fixes the device segment before the hub starts, so the rows do not begin from differing A/B
    // segments.
    w.beforeHub = [](platform::PreferenceStore& prefs) { prefs.SetInt("deviceUniqueSegment", 1); };
    w.Launch();
    w.Boot();
    op.apply(w.User());

    // In the store's memory at once, either way.
    User inMemory = platform::Json::FromJson<User>(w.Prefs().GetString("current_user")).value;
    EXPECT_TRUE(op.applied(inMemory));
    EXPECT_EQ(w.Prefs().GetString("current_user_hash"), RecordHash(w.Prefs().GetString("current_user")));
    // For SetGold(-120) memory already holds -120 while storage still holds 50, so applied is
    // false there, matching flushes.
    EXPECT_EQ(op.applied(w.StoredUser()), op.flushes);

    // A crash now; the next start sees exactly what reached storage.
    w.Launch();
    // InitUser rather than Boot, because Boot also counts a session: the IncreaseSessionCount row
    // stored 2, and a Boot here would make it 3 and defeat its predicate.
    w.User().InitUser({});
    User seen = platform::Json::FromJson<User>(w.Prefs().GetString("current_user")).value;
    EXPECT_EQ(op.applied(seen), op.flushes);
  }
}

TEST_F(UserOperations, StoredChangesReachStorageWithTheNextFlush) {
  world.User().SetGold(10);
  world.User().SetSelectedCarId(2);
  // 50 is the gold of a new record, so neither setter has reached storage yet.
  EXPECT_EQ(world.StoredUser().Gold, 50);
  world.Prefs().Save();  // as the scene change does
  EXPECT_EQ(world.StoredUser().Gold, 10);
  EXPECT_EQ(world.StoredUser().SelectedCarId, 2);
}

TEST_F(UserOperations, EventsAreRaisedAfterTheSaveAndOnlyByTheirSetter) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    UserController& user = world.User();
    std::vector<std::string> raised;
    bool savedFirst = true;
    auto watch = [&](platform::Event<>& event, const char* name) {
      // The name is captured by value because it is a parameter of watch and is gone when the
      // handler runs; the other captures outlive the subscription.
      return event.Add([&, name] {
        raised.push_back(name);
        User inStore = platform::Json::FromJson<User>(world.Prefs().GetString("current_user")).value;
        // Once false it stays false, so a single event raised ahead of its save fails the row,
        // whatever later events see.
        savedFirst = savedFirst && op.applied(inStore);
      });
    };
    auto t1 = watch(user.OnGoldUpdated, "gold");
    auto t2 = watch(user.OnLevelUpdated, "level");
    auto t3 = watch(user.OnSelectedCarUpdated, "car");
    auto t4 = watch(user.OnCarInventoryUpdated, "inventory");
    op.apply(user);
    // Comparing the whole list catches a missing event, a repeated one and one raised by a foreign
    // setter; rows without events expect an empty list.
    EXPECT_EQ(raised, op.events);
    EXPECT_TRUE(savedFirst);
    // The handlers refer to locals of this iteration while the controller lives on, so they must
    // be removed before the next row.
    user.OnGoldUpdated.Remove(t1);
    user.OnLevelUpdated.Remove(t2);
    user.OnSelectedCarUpdated.Remove(t3);
    user.OnCarInventoryUpdated.Remove(t4);
  }
}

TEST_F(UserOperations, SubscriberReadsTheNewGoldAndDoubleSubscriptionsRunTwice) {
  UserController& user = world.User();
  std::vector<int> seen;
  auto handler = [&] { seen.push_back(user.GetGold()); };
  auto a = user.OnGoldUpdated.Add(handler);
  user.OnGoldUpdated.Add(handler);
  // 50 - 1000 = -950: gold may go negative and is not clamped at zero.
  user.SetGold(user.GetGold() - 1000);
  EXPECT_EQ(seen, (std::vector<int>{-950, -950}));
  // The token removes one subscription only, so the second copy of the handler still runs once for
  // the 5.
  user.OnGoldUpdated.Remove(a);
  user.SetGold(5);
  EXPECT_EQ(seen, (std::vector<int>{-950, -950, 5}));
}

TEST_F(UserOperations, AppendWithoutSetCarInventoryNeitherSavesNorNotifies) {
  UserController& user = world.User();
  int notified = 0;
  user.OnCarInventoryUpdated.Add([&] { ++notified; });
  const std::string before = world.Prefs().GetString("current_user");
  // The append changes the live list through the returned reference; only SetCarInventory turns it
  // into a save and an event.
  user.GetCarInventory().push_back(9);
  EXPECT_EQ(user.GetCarInventory(), std::vector<int>{9});
  EXPECT_EQ(world.Prefs().GetString("current_user"), before);
  EXPECT_EQ(notified, 0);
}

TEST_F(UserOperations, AccountTakeoverKeepsSomeFieldsAndResetsTheRest) {
  // Each field is given a value unlike that of a new record, so the checks below can tell kept
  // from reset.
  User old;
  old.UserId = "111111111111111";
  old.NickName = "Racer";
  old.Token = "jwt-token";
  old.Gold = 9000;
  old.Level = 40;
  old.Trophy = 12;
  old.IsAdsRemoved = true;
  old.SessionCount = 17;
  old.RegisterTimestamp = 1600000000;
  old.LastPlayedLevel = "39";
  old.WinSequence = 4;
  old.IsGdprAccepted = true;
  old.CarInventory = {1, 2, 3};
  old.SelectedCarId = 3;
  old.InterstitialWatchCount = 8;
  old.RewardedWatchCount = 5;
  old.FogDensityStatus = 1;
  world.WriteStoredRecord(platform::Json::ToJson(old));
  world.Launch();
  world.User().InitUser({});
  // Stops here if the planted record was not accepted; otherwise the reset checks would pass on a
  // new record.
  ASSERT_EQ(world.User().GetGold(), 9000);

  const std::string secret = "Pa55-word-XYZ";
  world.User().ResetUserForFacebookLogin("222222222222222", secret);

  User now = world.StoredUser();  // flushed
  EXPECT_EQ(now.UserId, "222222222222222");
  EXPECT_TRUE(now.IsPasswordNew);
  EXPECT_TRUE(now.IsFbLoggedIn);
  // The record's own Password member stays empty, and the secret is fetched through GetPassword
  // instead.
  EXPECT_EQ(now.Password, "");
  EXPECT_TRUE(now.IsAdsRemoved);
  EXPECT_EQ(now.SessionCount, 17);
  EXPECT_EQ(now.RegisterTimestamp, 1600000000);
  EXPECT_EQ(now.LastPlayedLevel, "39");
  EXPECT_EQ(now.WinSequence, 4);
  EXPECT_TRUE(now.IsGdprAccepted);

  // Comparing with a default record keeps these two checks right if the starting gold or level
  // changes.
  User fresh;
  EXPECT_EQ(now.Gold, fresh.Gold);
  EXPECT_EQ(now.Level, fresh.Level);
  EXPECT_EQ(now.Trophy, 0);
  EXPECT_EQ(now.NickName, "");
  EXPECT_EQ(now.Token, "");
  EXPECT_TRUE(now.CarInventory.empty());
  EXPECT_EQ(now.SelectedCarId, 0);
  EXPECT_EQ(now.InterstitialWatchCount, 0);
  EXPECT_EQ(now.RewardedWatchCount, 0);
  EXPECT_EQ(now.FogDensityStatus, -1);

  // The password is kept only in the credential store.
  EXPECT_EQ(world.User().GetPassword(), secret);
  for (const auto& [key, value] : world.Stored()) {
    // Non-string preferences are skipped, as they cannot contain the secret text.
    if (const auto* text = std::get_if<std::string>(&value)) {
      EXPECT_EQ(text->find(secret), std::string::npos) << key;
    }
  }
  for (const std::string& line : world.LogLines) EXPECT_EQ(line.find(secret), std::string::npos) << line;

  // After the restart that follows, the taken-over record loads as it is and no A/B is entered.
  world.Launch();
  world.Boot();
  EXPECT_EQ(world.User().GetUserId(), "222222222222222");
  EXPECT_EQ(world.User().GetFogDensityAbStatus(), -1);
  // 17 was kept by the takeover and this Boot adds one.
  EXPECT_EQ(world.User().GetSessionCount(), 18);
  EXPECT_EQ(world.User().GetPassword(), secret);
}

TEST_F(UserOperations, PerRunValuesStartAfreshWithEveryHub) {
  world.User().IsRateUsRequestedCurrentSession = true;
  world.User().ProfilePicture = std::make_shared<platform::FacebookPictureResult>();
  // Neither value is part of the saved record, so a new hub has to begin with false and null.
  world.RestartHub();
  world.User().InitUser({});
  EXPECT_FALSE(world.User().IsRateUsRequestedCurrentSession);
  EXPECT_EQ(world.User().ProfilePicture, nullptr);
  EXPECT_EQ(world.User().GetSessionCount(), 1);
}

TEST_F(UserOperations, NoSecretSettingReachesTheLog) {
  // A save, a flush and a reload give the profile code occasions to log before the lines are
  // searched.
  world.User().SetGold(3);
  world.User().SaveCurrentUser(true);
  world.RestartHub();
  world.User().InitUser({});
  for (const std::string& line : world.LogLines) {
    for (const char* secret : {HashPrefix, RecordSalt, LegacyPassword}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
  // Without this check an empty log would let the search above pass without having looked at
  // anything.
  EXPECT_FALSE(world.LogLines.empty());
}

}  // namespace
}  // namespace orvane::profiletest
