/*
 * Plays the starter scene through the test harness in a temporary data directory, then opens the
 * preference store there and checks the player record left behind. The stored text is first hashed
 * with the prefix and salt from the shipped settings, then decoded and compared with the values of
 * a new player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "boot/ControllerManager.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "profile/User.h"
#include "profile/UserController.h"
#include "support/Harness.h"

namespace orvane {
namespace {

// The real starter scene on the real SQLite store: what a first start leaves on disk.
TEST(BootRecord, FirstStartLeavesAGuardedRecordOnDisk) {
  auto dir = test::MakeTempDir("orvane-profile-boot");
  {
    // The block destroys the harness before the store is opened, so the checks can't lean on a
    // live game's memory.
    test::Harness h(test::HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
  }
  // Read back as a new process would, without the game's help.
  platform::PreferenceStore store = platform::PreferenceStore::OpenInDataDir(dir);
  ASSERT_TRUE(store.HasKey("current_user"));
  const std::string json = store.GetString("current_user");
  platform::Settings settings;
  ASSERT_TRUE(settings.Load(std::filesystem::path(ORVANE_SOURCE_DIR) / "assets" / "config" / "game.json").ok());
  EXPECT_EQ(store.GetString("current_user_hash"),
            platform::Crypto::Sha256Hex(settings.GetString("HashPrefix") + settings.GetString("RecordSalt") + json));

  User user = platform::Json::FromJson<User>(json).value;
  ASSERT_EQ(user.UserId.size(), 15u);
  EXPECT_TRUE(user.UserId[0] >= '1' && user.UserId[0] <= '9');
  EXPECT_TRUE(std::all_of(user.UserId.begin(), user.UserId.end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_EQ(user.Gold, 50);
  EXPECT_EQ(user.Level, 1);
  EXPECT_TRUE(user.FogDensityStatus == 0 || user.FogDensityStatus == 1);
  // The A/B status must agree with the segment stored beside it: 321 leaves remainder 3 and gives
  // 1, 320 leaves 2 and gives 0.
  EXPECT_EQ(user.FogDensityStatus, (store.GetInt("deviceUniqueSegment", -1) % 6 >= 3) ? 1 : 0);
  EXPECT_TRUE(user.CarInventory.empty());
  EXPECT_EQ(user.SessionCount, 1);
  EXPECT_EQ(user.Password, "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
