#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {
class PreferenceStore;
}

namespace orvane::fakes {
class FakeAdMediation;
class FakeAnalyticsSink;
class FakeAudioDevice;
class FakeConnectivity;
class FakeFacebook;
class FakeHaptics;
class FakeNotifications;
class FakeRemoteSettings;
class FakeUrlOpener;
class FakeHttpTransport;
}  // namespace orvane::fakes

namespace orvane::test {

struct HarnessOptions {
  int screenWidth = 1080;
  int screenHeight = 2340;
  // Reuse a data folder (a second start of the game); empty = a fresh temporary one.
  std::filesystem::path dataDir;

  static HarnessOptions Screen(int width, int height) {
    HarnessOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
  }
  static HarnessOptions InDir(std::filesystem::path dir) {
    HarnessOptions o;
    o.dataDir = std::move(dir);
    return o;
  }
};

// Boots real scenes headlessly on the fixed 1/60 s clock with fakes for the device services and
// a temporary data folder. Destroying the harness quits the runtime and removes the folder it made.
class Harness {
 public:
  static constexpr double FrameSeconds = 1.0 / 60.0;

  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  platform::Runtime& runtime() { return *_runtime; }
  const std::filesystem::path& dataDir() const { return _dataDir; }

  // Registers the game's scenes and runs the first frame of the loader scene.
  void Boot();
  void Frames(int count = 1);
  void Seconds(double seconds);
  // Runs frames until the predicate holds; false when maxSeconds of game time pass first.
  bool RunUntil(const std::function<bool()>& predicate, double maxSeconds = 10.0);
  bool InScene(std::string_view name);

  // A finger on the screen, in screen pixels (origin bottom-left); default the screen centre.
  void Touch(bool down);
  void Touch(bool down, platform::Vector2 position);
  // Taps the UI element at the path ("Canvas/Page/Button") through the hit test, like a player.
  bool Click(std::string_view path);
  platform::GameObject* Find(std::string_view path) { return _runtime->Find(path); }

  platform::PreferenceStore& Prefs();
  fakes::FakeAdMediation& Ads() { return *_ads; }
  fakes::FakeAnalyticsSink& Analytics() { return *_analytics; }
  fakes::FakeAudioDevice& Audio() { return *_audio; }
  fakes::FakeConnectivity& Connectivity() { return *_connectivity; }
  fakes::FakeFacebook& Facebook() { return *_facebook; }
  fakes::FakeHaptics& Haptics() { return *_haptics; }
  fakes::FakeNotifications& Notifications() { return *_notifications; }
  fakes::FakeRemoteSettings& RemoteSettings() { return *_remoteSettings; }
  fakes::FakeUrlOpener& UrlOpener() { return *_urlOpener; }
  // Backend requests wait here for a scripted answer; nothing leaves the machine.
  fakes::FakeHttpTransport& Http() { return *_http; }

  // Every line the game logged, also after it switched the log off.
  const std::vector<std::string>& LogLines() const { return _logLines; }

 private:
  void InstallServices();

  std::filesystem::path _dataDir;
  bool _ownsDataDir = false;
  std::unique_ptr<platform::Runtime> _runtime;
  std::vector<std::string> _logLines;
  platform::Vector2 _lastTouch{0, 0};
  fakes::FakeAdMediation* _ads = nullptr;
  fakes::FakeAnalyticsSink* _analytics = nullptr;
  fakes::FakeAudioDevice* _audio = nullptr;
  fakes::FakeConnectivity* _connectivity = nullptr;
  fakes::FakeFacebook* _facebook = nullptr;
  fakes::FakeHaptics* _haptics = nullptr;
  fakes::FakeNotifications* _notifications = nullptr;
  fakes::FakeRemoteSettings* _remoteSettings = nullptr;
  fakes::FakeUrlOpener* _urlOpener = nullptr;
  fakes::FakeHttpTransport* _http = nullptr;
};

// A fresh empty folder under the system temporary directory.
std::filesystem::path MakeTempDir(std::string_view prefix);

}  // namespace orvane::test
