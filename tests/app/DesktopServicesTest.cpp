/*
 * Checks how the desktop build prepares its data folder and fills a Runtime with platform
 * services, using a real temporary folder tree and real environment variables. The fixture writes
 * a small game.json; the service tests build a Runtime and a headless DesktopServices on it, call
 * Install, and then ask the Runtime for services by type. Those tests call PrepareDataDir first,
 * and set variables before Install, since the environment belongs to the whole process. The last
 * two send SDL's sound to a file to see which audio device was chosen and how much sound it
 * received.
 */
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
#include "platform/device/desktop/MixerAudioDevice.h"
#include "platform/device/desktop/SilentAudioDevice.h"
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
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("orvane-services-" + std::to_string(rd()));
    fs::create_directories(root / "assets" / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a service reads it.
    std::ofstream(root / "assets" / "config" / "game.json")
        << R"({"FacebookUserId": "1234", "FacebookUserName": "Tester", "StoreUrl": "market://x"})";
  }
  // GoogleTest runs this after a failed ASSERT too, so variables and folders do not leak into the
  // next test. The error_code overload keeps a failed removal from throwing here.
  void TearDown() override {
    unsetenv("ORVANE_STOREURL");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(DesktopServicesTest, DataDirIsCreatedOrRefusedClearly) {
  EXPECT_EQ(DesktopServices::PrepareDataDir(root / "a" / "b"), "");
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_EQ(DesktopServices::PrepareDataDir(root / "a" / "b"), "");  // already there
  // A plain file stands where the folder should be. Asked for itself it is "not a folder"; asked
  // for a path below it, creation fails, because a file cannot be a parent, and the message
  // differs.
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
  // Read and execute without write: the folder can be listed and entered but takes no new entry.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes through permission bits; the proc file system takes no files for anyone.
  const fs::path target = ::geteuid() == 0 ? fs::path("/proc/self") : locked;
  const std::string why = DesktopServices::PrepareDataDir(target);
  fs::permissions(locked, fs::perms::owner_all);
  // The refusal has to give the reason, the folder it is about and the option that picks another
  // one.
  EXPECT_NE(why.find("is not writable"), std::string::npos) << why;
  EXPECT_NE(why.find(target.string()), std::string::npos) << why;
  EXPECT_NE(why.find("--data-dir"), std::string::npos) << why;
}

// A screenshot that could not be written is refused before the run, not after it.
TEST_F(DesktopServicesTest, AScreenshotTargetIsCheckedUpFront) {
  EXPECT_EQ(DesktopServices::ScreenshotProblem(root / "shot.png"), "");
  // SetUp made only "assets" here, so another entry would be a leftover of the check.
  for (const auto& entry : fs::directory_iterator(root)) {
    EXPECT_EQ(entry.path().filename(), "assets") << "the check writes nothing that stays";
  }
  EXPECT_NE(DesktopServices::ScreenshotProblem(root / "missing" / "shot.png").find("no folder"), std::string::npos);
  // The name is fine for a picture, but a folder already has it, so the parent folder check alone
  // would not catch this.
  fs::create_directories(root / "taken.png");
  EXPECT_NE(DesktopServices::ScreenshotProblem(root / "taken.png").find("is a folder"), std::string::npos);
  EXPECT_NE(DesktopServices::ScreenshotProblem(fs::path("/proc/self/shot.png")).find("cannot write"),
            std::string::npos);
  // The race strip's file is checked the same way and named for what it is.
  EXPECT_NE(DesktopServices::ScreenshotProblem(root / "missing" / "strip.png", "race strip").find("cannot write race strip"),
            std::string::npos);
}

// The inner scope destroys the services and the Runtime before the preferences are opened again,
// so the value read back comes from disk and not from memory.
TEST_F(DesktopServicesTest, EveryServiceIsOnTheRuntimeAndPreferencesSurviveTheQuit) {
  const fs::path data = root / "data";
  ASSERT_EQ(DesktopServices::PrepareDataDir(data), "");
  setenv("ORVANE_STOREURL", "market://from-env", 1);
  {
    Runtime runtime(RuntimeOptions{root / "assets", data});
    DesktopServices services(runtime, {root / "assets", data}, /*headless=*/true);
    services.Install();

    // ASSERT guards the pointers that are dereferenced afterwards; EXPECT is enough where presence
    // is the whole question.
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

    // The value is set before Quit and looked for on disk only after Flush has reported success,
    // so the test does not depend on which of the two writes it.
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
  // The assets folder does not exist. Settings must still be registered, just without the key, so
  // GetString gives back the caller's default "none".
  Runtime runtime(RuntimeOptions{root / "nowhere", data});
  DesktopServices services(runtime, {root / "nowhere", data}, true);
  services.Install();
  ASSERT_NE(runtime.Find<Settings>(), nullptr);
  EXPECT_EQ(runtime.Find<Settings>()->GetString("FacebookUserName", "none"), "none");
}

// Lines the runtime logged while services were installed.
std::vector<std::string> InstallAndCollect(Runtime& runtime, DesktopServices& services) {
  std::vector<std::string> lines;
  // Each line is a view, so it is copied into a string that can outlive the call.
  runtime.log().SetTap([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  services.Install();
  // The lambda refers to the local vector, so the tap has to be removed before this function
  // returns.
  runtime.log().SetTap(nullptr);
  return lines;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

TEST_F(DesktopServicesTest, HeadlessRunsPlaySilentlyUnlessPointedAtAnAudioDriverAndSaySoOnce) {
  const fs::path data = root / "data";
  ASSERT_EQ(DesktopServices::PrepareDataDir(data), "");
  struct Case {
    const char* name;
    const char* driver;
    bool plays;
  };
  const Case cases[] = {
      {"no driver named", nullptr, false},
      {"a driver that is not there", "no-such-driver", false},
      {"the disk driver", "disk", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both branches are needed: unsetting also drops a driver named by the shell that started the
    // tests, which would otherwise decide the first case.
    if (c.driver != nullptr) {
      setenv("SDL_AUDIODRIVER", c.driver, 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    setenv("SDL_DISKAUDIOFILE", (root / "out.raw").c_str(), 1);
    // A new Runtime for each case, so the messages that may appear once are counted per start.
    Runtime runtime(RuntimeOptions{root / "assets", data});
    DesktopServices services(runtime, {root / "assets", data}, /*headless=*/true);
    const auto lines = InstallAndCollect(runtime, services);
    IAudioDevice* audio = runtime.Find<IAudioDevice>();
    ASSERT_NE(audio, nullptr);
    // Testing both types shows that exactly one kind of device was installed. For "no-such-driver"
    // the mixer cast gives null, the silent cast does not, and one line says so.
    EXPECT_EQ(dynamic_cast<desktop::MixerAudioDevice*>(audio) != nullptr, c.plays);
    EXPECT_EQ(dynamic_cast<desktop::SilentAudioDevice*>(audio) != nullptr, !c.plays);
    EXPECT_EQ(CountContaining(lines, "plays silently"), c.plays ? 0 : 1);
    // Headless reminders are never handed to the desktop, and that is said once too.
    EXPECT_EQ(CountContaining(lines, "reminders are not delivered"), 1);
  }
}

TEST_F(DesktopServicesTest, HeadlessSoundIntoTheDiskDriverFollowsTheGameClock) {
  const fs::path data = root / "data";
  const fs::path out = root / "out.raw";
  ASSERT_EQ(DesktopServices::PrepareDataDir(data), "");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    // Leaving this scope closes the audio device, so the file is complete before its size is read.
    Runtime runtime(RuntimeOptions{root / "assets", data});
    DesktopServices services(runtime, {root / "assets", data}, /*headless=*/true);
    services.Install();
    for (int frame = 0; frame < 120; ++frame) services.Poll(1.0 / 60.0);  // two seconds of game
  }
  // However fast the run went, the file holds its two seconds (and a few buffers of silence from
  // opening and closing the device).
  const double seconds = static_cast<double>(fs::file_size(out)) / (44100.0 * 2 * 2);
  // One second is 44100 frames of 2 channels and 2 bytes, or 176400 bytes, so two seconds are
  // 352800. The lower limit lets the file fall 1024 frames short, about 0.023 s; the upper one
  // leaves a quarter second for the silence.
  EXPECT_GE(seconds, 2.0 - 1024.0 / 44100);
  EXPECT_LE(seconds, 2.25);
}

}  // namespace
}  // namespace orvane::app
