#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/DesktopServices.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/device/IConnectivity.h"
#include "platform/device/IFacebook.h"
#include "platform/device/IHaptics.h"
#include "platform/device/INotifications.h"
#include "platform/device/IRemoteSettings.h"
#include "platform/device/IUrlOpener.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "services/AnalyticsSinks.h"

namespace orvane::app {
namespace {

namespace fs = std::filesystem;
using namespace orvane::platform;

class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("orvane-services-" + std::to_string(rd()));
    fs::create_directories(root / "assets" / "config");
    std::ofstream(root / "assets" / "config" / "game.json")
        << R"({"FacebookUserId": "1234", "FacebookUserName": "Tester", "StoreUrl": "market://x"})";
  }
  void TearDown() override {
    unsetenv("ORVANE_STOREURL");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(DesktopServicesTest, DataDirIsCreatedOrRefusedClearly) {
  EXPECT_EQ(DesktopServices::PrepareDataDir(root / "a" / "b"), "");
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_EQ(DesktopServices::PrepareDataDir(root / "a" / "b"), "");  // already there
  std::ofstream(root / "file") << "x";
  EXPECT_NE(DesktopServices::PrepareDataDir(root / "file").find("not a folder"), std::string::npos);
  EXPECT_NE(DesktopServices::PrepareDataDir(root / "file" / "below").find("cannot create"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(root / "a" / "b")) << "the write probe leaves nothing behind";
}

// An existing folder that takes no files is refused like one that cannot be created, before
// any progress could be lost at quit.
TEST_F(DesktopServicesTest, AnUnwritableDataDirIsRefused) {
  const fs::path locked = root / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes through permission bits; the proc file system takes no files for anyone.
  const fs::path target = ::geteuid() == 0 ? fs::path("/proc/self") : locked;
  const std::string why = DesktopServices::PrepareDataDir(target);
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_NE(why.find("is not writable"), std::string::npos) << why;
  EXPECT_NE(why.find(target.string()), std::string::npos) << why;
  EXPECT_NE(why.find("--data-dir"), std::string::npos) << why;
}

// A screenshot that could not be written is refused before the run, not after it.
TEST_F(DesktopServicesTest, AScreenshotTargetIsCheckedUpFront) {
  EXPECT_EQ(DesktopServices::ScreenshotProblem(root / "shot.png"), "");
  for (const auto& entry : fs::directory_iterator(root)) {
    EXPECT_EQ(entry.path().filename(), "assets") << "the check writes nothing that stays";
  }
  EXPECT_NE(DesktopServices::ScreenshotProblem(root / "missing" / "shot.png").find("no folder"), std::string::npos);
  fs::create_directories(root / "taken.png");
  EXPECT_NE(DesktopServices::ScreenshotProblem(root / "taken.png").find("is a folder"), std::string::npos);
  EXPECT_NE(DesktopServices::ScreenshotProblem(fs::path("/proc/self/shot.png")).find("cannot write"),
            std::string::npos);
}

TEST_F(DesktopServicesTest, EveryServiceIsOnTheRuntimeAndPreferencesSurviveTheQuit) {
  const fs::path data = root / "data";
  ASSERT_EQ(DesktopServices::PrepareDataDir(data), "");
  setenv("ORVANE_STOREURL", "market://from-env", 1);
  {
    Runtime runtime(RuntimeOptions{root / "assets", data});
    DesktopServices services(runtime, {root / "assets", data}, /*headless=*/true);
    services.Install();

    ASSERT_NE(runtime.Find<Settings>(), nullptr);
    EXPECT_EQ(runtime.Find<Settings>()->GetString("FacebookUserName"), "Tester");
    EXPECT_EQ(runtime.Find<Settings>()->GetString("StoreUrl"), "market://from-env");
    ASSERT_NE(runtime.Find<PreferenceStore>(), nullptr);
    EXPECT_TRUE(runtime.Find<PreferenceStore>()->IsPersistent());
    EXPECT_NE(runtime.Find<CredentialStore>(), nullptr);
    EXPECT_NE(runtime.Find<IAudioDevice>(), nullptr);
    EXPECT_NE(runtime.Find<IHaptics>(), nullptr);
    EXPECT_NE(runtime.Find<INotifications>(), nullptr);
    EXPECT_NE(runtime.Find<IRemoteSettings>(), nullptr);
    EXPECT_NE(runtime.Find<IConnectivity>(), nullptr);
    EXPECT_NE(runtime.Find<IFacebook>(), nullptr);
    ASSERT_NE(runtime.Find<AnalyticsSinks>(), nullptr);
    EXPECT_NE(runtime.Find<AnalyticsSinks>()->AnalyticsSdk, nullptr);
    EXPECT_NE(runtime.Find<AnalyticsSinks>()->CrashLog, nullptr);
    ASSERT_NE(runtime.Find<IUrlOpener>(), nullptr);
    // A run with no window opens no browser.
    EXPECT_FALSE(runtime.Find<IUrlOpener>()->OpenUrl("https://example.com/"));

    runtime.Find<PreferenceStore>()->SetInt("IsGameRated", 1);
    runtime.Quit();
    EXPECT_TRUE(services.Flush());
  }
  EXPECT_TRUE(fs::exists(data / PreferenceStore::FileName));
  PreferenceStore reopened = PreferenceStore::OpenInDataDir(data);
  EXPECT_EQ(reopened.GetInt("IsGameRated"), 1);
}

TEST_F(DesktopServicesTest, MissingSettingsFileStillStarts) {
  const fs::path data = root / "data";
  ASSERT_EQ(DesktopServices::PrepareDataDir(data), "");
  Runtime runtime(RuntimeOptions{root / "nowhere", data});
  DesktopServices services(runtime, {root / "nowhere", data}, true);
  services.Install();
  ASSERT_NE(runtime.Find<Settings>(), nullptr);
  EXPECT_EQ(runtime.Find<Settings>()->GetString("FacebookUserName", "none"), "none");
}

}  // namespace
}  // namespace orvane::app
