/*
 * Checks the built-in car, arena and level tables, the device segment with its A/B status and
 * event, the values taken from remote settings, and the rule for the rating prompt. Each test that
 * needs a running game builds its own ProfileTestWorld and calls Launch before touching
 * controllers, preferences or remote settings, since Launch creates them. Three kinds of state are
 * told apart: what lives in a controller is lost on RestartHub, unsaved preferences survive that
 * but not a new Launch, and saved entries survive both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/device/desktop/FileRemoteSettings.h"
#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

TEST(ConfigDefaults, CarListArenasAndTablesAreTheBuiltInOnes) {
  ProfileTestWorld world;
  world.Launch();
  ConfigController& config = world.Config();

  const auto& cars = config.CarConfigList();
  ASSERT_EQ(cars.size(), 28u);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(cars[i].id, i);
    // Equal neighbouring prices are allowed; the list may only never get cheaper as the id rises.
    if (i > 0) {
      EXPECT_GE(cars[i].price, cars[i - 1].price);
    }
    // Cars 0 to 17 share the lowest speed and acceleration and differ only in price and boost; the
    // stronger ones start at id 18.
    if (i <= 17) {
      EXPECT_EQ(cars[i].speed, 6);
      EXPECT_EQ(cars[i].acceleration, 6);
    } else {
      EXPECT_GE(cars[i].speed, 17);
      EXPECT_GE(cars[i].acceleration, 17);
    }
  }
  // Flattening a car to a vector lets one comparison cover all six fields, and a failure prints
  // them together.
  auto row = [](const CarConfigDTO& c) {
    return std::vector<int>{c.id, c.price, c.speed, c.acceleration, c.boostForce, c.boostStorage};
  };
  EXPECT_EQ(row(cars[0]), (std::vector<int>{0, 0, 6, 6, 1, 1}));
  EXPECT_EQ(row(cars[8]), (std::vector<int>{8, 15000, 6, 6, 11, 10}));
  EXPECT_EQ(row(cars[18]), (std::vector<int>{18, 150000, 19, 17, 19, 18}));
  EXPECT_EQ(row(cars[19]), (std::vector<int>{19, 200000, 20, 19, 18, 18}));
  EXPECT_EQ(row(cars[27]), (std::vector<int>{27, 2000000, 24, 24, 24, 24}));

  const auto& arenas = config.ArenaConfigList();
  ASSERT_EQ(arenas.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    // Both values grow linearly with the index: arena 0 starts at 0 trophies and pays 40 gold,
    // arena 19 starts at 3800 and pays 230.
    EXPECT_EQ(arenas[k].baseTrophy, 200 * k);
    EXPECT_EQ(arenas[k].rewardGolds, std::vector<int>{40 + 10 * k});
  }

  for (const auto* table : {&config.SpeedLevelInfos(), &config.AccelerationLevelInfos(), &config.BoostForceLevelInfos(),
                            &config.BoostStorageLevelInfos()}) {
    ASSERT_EQ(table->size(), 24u);
    // Each level must be strictly better than the one before, so that no upgrade step is without
    // effect. The loop starts at 1 because entry 0 has no predecessor.
    for (std::size_t i = 1; i < table->size(); ++i) EXPECT_GT((*table)[i], (*table)[i - 1]);
  }
  EXPECT_EQ(config.SpeedLevelInfos()[0], 14.0f);
  EXPECT_EQ(config.SpeedLevelInfos()[13], 18.1f);
  EXPECT_EQ(config.SpeedLevelInfos()[23], 21.28f);
  EXPECT_EQ(config.AccelerationLevelInfos()[4], 371.0f);
  EXPECT_EQ(config.AccelerationLevelInfos()[23], 470.0f);
  EXPECT_EQ(config.BoostStorageLevelInfos()[14], 3.95f);
  EXPECT_EQ(config.BoostStorageLevelInfos()[19], 5.0f);
  EXPECT_EQ(config.BoostForceLevelInfos()[0], 1.15f);
  EXPECT_EQ(config.BoostForceLevelInfos()[23], 1.394f);

  EXPECT_EQ(config.Timeout(), 15);
  EXPECT_EQ(config.ConnectionTimeout(), 10);
  EXPECT_EQ(config.AbTestValue(), 1);
  EXPECT_EQ(config.RateUsNoThanksShowTime(), 3.0f);
  EXPECT_EQ(ConfigController::UpdateVersion, 4);
}

// The whole text is compared, so the order of the members is fixed along with their names. The
// arena constructor takes the trophies first and turns its single reward into a one-element list,
// while the encoded form puts the rewards first.
TEST(ConfigDefaults, ConfigRecordsEncodeWithTheirMemberNames) {
  GameConfigDTO config;
  config.arenaConfigs = {ArenaConfigDTO(200, 50)};
  config.carConfigs = {CarConfigDTO{1, 1000, 6, 6, 2, 1}};
  EXPECT_EQ(platform::Json::ToJson(config),
            R"({"arenaConfigs":[{"rewardGolds":[50],"baseTrophy":200}],)"
            R"("carConfigs":[{"id":1,"price":1000,"speed":6,"acceleration":6,"boostForce":2,"boostStorage":1}]})");
}

TEST(DeviceSegment, DrawnOnceStoredWithoutFlushAndReadBackLater) {
  ProfileTestWorld world;
  world.Launch();
  const int segment = world.Config().DeviceUniqueSegment();
  EXPECT_GE(segment, 0);
  EXPECT_LE(segment, 999);
  // The live store already holds the new segment while storage doesn't: drawing it sets the entry
  // but leaves saving to whoever saves next.
  EXPECT_EQ(world.Prefs().GetInt("deviceUniqueSegment", -1), segment);
  EXPECT_FALSE(world.StoredHas("deviceUniqueSegment"));

  world.Boot();  // its forced saves carry the segment along
  ASSERT_TRUE(world.StoredHas("deviceUniqueSegment"));
  // The entry is changed in storage through a separate store; the Launch that follows builds a new
  // store on the same backend and must take 321 instead of drawing again.
  world.WriteStored([](platform::PreferenceStore& s) { s.SetInt("deviceUniqueSegment", 321); });
  world.Launch();
  EXPECT_EQ(world.Config().DeviceUniqueSegment(), 321);
  // Reading an existing segment must not write it back, or every start would leave the store
  // dirty.
  EXPECT_FALSE(world.Prefs().HasUnsavedChanges());
}

// The number is read whatever form the entry was kept in; text that holds no number reads as 0.
TEST(DeviceSegment, AnEntryKeptAsTextReadsAsItsNumber) {
  struct Case {
    const char* stored;
    int segment;
  };
  // The text must be a number as a whole: "12abc" gives 0, not 12. A result of 0 also shows that
  // an unreadable entry doesn't lead to a fresh draw.
  for (Case c : {Case{"417", 417}, Case{"0", 0}, Case{"12abc", 0}, Case{"", 0}}) {
    ProfileTestWorld world;
    world.beforeHub = [&c](platform::PreferenceStore& prefs) { prefs.SetString("deviceUniqueSegment", c.stored); };
    world.Launch();
    EXPECT_EQ(world.Config().DeviceUniqueSegment(), c.segment) << "stored \"" << c.stored << "\"";
  }
}

TEST(DeviceSegment, SegmentEventGoesOutFiveSecondsAfterEveryStart) {
  ProfileTestWorld world;
  world.beforeHub = [](platform::PreferenceStore& prefs) { prefs.SetInt("deviceUniqueSegment", 123); };
  // Counts the segment events so far and checks on the way that each carries the seeded id as a
  // 64-bit integer.
  auto segmentEvents = [&] {
    int count = 0;
    for (const auto& event : world.Analytics().Events()) {
      if (event.Name != "segment") continue;
      ++count;
      EXPECT_EQ(event.Parameters,
                (platform::AnalyticsParameters{{"segmentId", platform::AnalyticsValue(std::int64_t{123})}}));
    }
    return count;
  };
  world.Launch();
  // At 60 frames a second this is 288 frames, plus the one Launch ran, so about 4.82 seconds have
  // passed. The next 0.4 seconds add 24 frames and cross the five-second mark.
  world.Seconds(4.8);
  EXPECT_EQ(segmentEvents(), 0);
  world.Seconds(0.4);
  EXPECT_EQ(segmentEvents(), 1);
  world.Seconds(10);
  EXPECT_EQ(segmentEvents(), 1);

  // The analytics sink belongs to the runtime and outlives the hub, so the count goes on from 1.
  // The new hub must wait its own five seconds before it sends again.
  world.RestartHub();
  world.Seconds(4.8);
  EXPECT_EQ(segmentEvents(), 1);
  world.Seconds(0.4);
  EXPECT_EQ(segmentEvents(), 2);
}

TEST(DeviceSegment, FogDensityStatusFollowsTheSegmentModuloSix) {
  // Remainders 0 to 2 give status 0 and 3 to 5 give 1. For example 999 is 6 * 166 + 3, hence 1,
  // while 998 leaves 2, hence 0.
  const std::pair<int, int> cases[] = {{3, 1}, {2, 0}, {999, 1}, {0, 0}, {4, 1}, {5, 1}, {6, 0}, {10, 1}, {998, 0}};
  for (auto [segment, status] : cases) {
    SCOPED_TRACE(segment);
    ProfileTestWorld world;
    world.beforeHub = [segment](platform::PreferenceStore& prefs) { prefs.SetInt("deviceUniqueSegment", segment); };
    world.Launch();
    // InitUser is called directly because Boot would enter the A/B tests at once, and the -1 of a
    // player not yet in a test could not be seen.
    world.User().InitUser({});
    EXPECT_EQ(world.User().GetFogDensityAbStatus(), -1);
    world.Config().EnterAvailableAbTests();
    EXPECT_EQ(world.User().GetFogDensityAbStatus(), status);
    EXPECT_EQ(world.StoredUser().FogDensityStatus, status);  // flushed
  }
}

TEST(DeviceSegment, SecondStartEntersNoAbTests) {
  ProfileTestWorld world;
  world.beforeHub = [](platform::PreferenceStore& prefs) { prefs.SetInt("deviceUniqueSegment", 5); };
  world.Launch();
  world.Boot();
  ASSERT_EQ(world.User().GetFogDensityAbStatus(), 1);
  // Segment 5 gave status 1 and segment 2 would give 0, so a status that is still 1 after the
  // second boot proves the test was not entered again.
  world.WriteStored([](platform::PreferenceStore& s) { s.SetInt("deviceUniqueSegment", 2); });
  world.Launch();
  world.Boot();
  EXPECT_EQ(world.User().GetFogDensityAbStatus(), 1);
  EXPECT_EQ(world.User().GetSessionCount(), 2);
}

TEST(RemoteConfig, UpdateTakesOnlyTheKeysPresentAndStoresAbTestValue) {
  ProfileTestWorld world;
  world.Launch();
  ConfigController& config = world.Config();
  ASSERT_FALSE(world.Prefs().HasKey("AbTestValue"));

  // This update has no AbTestValue, yet the current value of 1 is stored, so the entry exists
  // after any first update.
  world.Remote().Deliver({{"Timeout", 30}});
  EXPECT_EQ(config.Timeout(), 30);
  EXPECT_EQ(config.ConnectionTimeout(), 10);
  EXPECT_EQ(config.AbTestValue(), 1);
  EXPECT_EQ(world.Prefs().GetInt("AbTestValue", -1), 1);

  // Timeout is missing here and must keep the 30 of the previous update, not fall back to its
  // default. An unknown key such as "Other" changes nothing that is checked.
  world.Remote().Deliver({{"AbTestValue", 3}, {"ConnectionTimeout", 4}, {"Other", 8}});
  EXPECT_EQ(config.Timeout(), 30);
  EXPECT_EQ(config.ConnectionTimeout(), 4);
  EXPECT_EQ(config.AbTestValue(), 3);
  EXPECT_EQ(world.Prefs().GetInt("AbTestValue", -1), 3);
}

// A remote time-out of 0 used to switch the limit off, so a stalled server hung a purchase.
TEST(RemoteConfig, TimeoutsOutsideOneToOneHundredTwentySecondsKeepThePreviousValue) {
  ProfileTestWorld world;
  world.Launch();
  ConfigController& config = world.Config();
  world.Remote().Deliver({{"Timeout", 30}, {"ConnectionTimeout", 5}});
  // An out-of-range value is dropped, not clamped: 121 leaves the time-out at 30 instead of making
  // it 120.
  for (int bad : {0, -1, 121, 100000}) {
    SCOPED_TRACE(bad);
    world.Remote().Deliver({{"Timeout", bad}, {"ConnectionTimeout", bad}});
    EXPECT_EQ(config.Timeout(), 30);
    EXPECT_EQ(config.ConnectionTimeout(), 5);
  }
  // Both ends of the range are themselves valid.
  world.Remote().Deliver({{"Timeout", 120}, {"ConnectionTimeout", 1}});
  EXPECT_EQ(config.Timeout(), 120);
  EXPECT_EQ(config.ConnectionTimeout(), 1);
}

TEST(RemoteConfig, RestartReturnsToDefaultTimeoutsButKeepsTheStoredAbTestValue) {
  ProfileTestWorld world;
  world.Launch();
  world.Remote().Deliver({{"AbTestValue", 2}, {"Timeout", 30}, {"ConnectionTimeout", 20}});

  // The time-outs live only in the controller and go with the old hub, while AbTestValue is read
  // again from the preferences.
  world.RestartHub();
  ConfigController& config = world.Config();
  EXPECT_EQ(config.Timeout(), 15);
  EXPECT_EQ(config.ConnectionTimeout(), 10);
  EXPECT_EQ(config.AbTestValue(), 2);

  // Only the live controller hears later updates.
  world.Remote().Deliver({{"Timeout", 7}});
  EXPECT_EQ(config.Timeout(), 7);
  // A count of 1 shows that the destroyed controller took its handler off; one left behind would
  // make it 2 and be called on a dead object.
  EXPECT_EQ(world.Remote().OnUpdated().Count(), 1u);
}

TEST(RemoteConfig, DesktopFileReachesTheControllerAndABadFileChangesNothing) {
  ProfileTestWorld world;
  // The runtime owns the service; this pointer is filled in during Launch and is good only until
  // that runtime ends.
  platform::desktop::FileRemoteSettings* remote = nullptr;
  world.makeRemote = [&](platform::Runtime& rt) {
    auto file = std::make_unique<platform::desktop::FileRemoteSettings>(world.DataDir(), rt.log());
    remote = file.get();
    return file;
  };
  world.Launch();
  ConfigController& config = world.Config();

  // The stream is a temporary, so the file is closed and complete at the end of the statement,
  // before Start reads it.
  std::ofstream(remote->File()) << R"({"Timeout":25,"ConnectionTimeout":5,"AbTestValue":4})";
  remote->Start();
  EXPECT_EQ(config.Timeout(), 25);
  EXPECT_EQ(config.ConnectionTimeout(), 5);
  EXPECT_EQ(config.AbTestValue(), 4);

  std::ofstream(remote->File()) << R"({"Timeout":)";
  remote->Refresh();
  EXPECT_EQ(config.Timeout(), 25);
  EXPECT_EQ(config.AbTestValue(), 4);
}

TEST(RatingRule, AsksOnlyAfterWinningTheRightLevelsOncePerRunUntilRated) {
  struct Case {
    int level;
    bool win;
    bool rated;
    bool requested;
    bool expected;
  };
  // Only levels 7, 15 and 22 ask. The neighbours 6, 8 and 23 guard against a range check, and the
  // other rows each spoil a single condition of an otherwise good case.
  const Case cases[] = {
      {7, true, false, false, true},   {15, true, false, false, true}, {22, true, false, false, true},
      {7, false, false, false, false}, {8, true, false, false, false}, {6, true, false, false, false},
      {23, true, false, false, false}, {7, true, true, false, false},  {15, true, false, true, false},
      {0, true, false, false, false},
  };
  ProfileTestWorld world;
  world.Launch();
  world.User().InitUser({});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " win " << c.win << " rated " << c.rated
                                      << " requested " << c.requested);
    // All cases share one world, so the rated entry and the requested flag are set or cleared each
    // time; otherwise one case would decide the next.
    if (c.rated) {
      world.Prefs().SetInt("IsGameRated", 1);
    } else {
      world.Prefs().DeleteKey("IsGameRated");
    }
    world.User().IsRateUsRequestedCurrentSession = c.requested;
    EXPECT_EQ(world.Config().ShouldShowRateUsPopup(c.level, c.win), c.expected);
  }
}

TEST(RatingRule, ANewRunMayAskAgainUnlessRated) {
  ProfileTestWorld world;
  world.Launch();
  world.User().IsRateUsRequestedCurrentSession = true;
  EXPECT_FALSE(world.Config().ShouldShowRateUsPopup(15, true));
  world.RestartHub();
  EXPECT_TRUE(world.Config().ShouldShowRateUsPopup(15, true));
  world.Prefs().SetInt("IsGameRated", 1);
  // Launch drops unsaved preferences, so without this save the rating would be lost and the prompt
  // would be due again.
  world.Prefs().Save();
  world.Launch();
  EXPECT_FALSE(world.Config().ShouldShowRateUsPopup(15, true));
}

}  // namespace
}  // namespace orvane::profiletest
