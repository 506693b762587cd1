/*
 * Runs the game without a window or real services, so that tests can step it frame by frame. The
 * constructor builds a runtime on a data directory and installs real settings and stores next to
 * fakes for audio, ads, network and the like. Boot then registers the scenes and loads the first
 * one, after which Frames, Seconds and RunUntil move game time forward. Touch and Click feed input
 * through the normal input and UI paths.
 */
#include "support/Harness.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "platform/core/Input.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/ui/UiQuery.h"
#include "scenes/GameScenes.h"
#include "support/fakes/FakeAdMediation.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeAudioDevice.h"
#include "support/fakes/FakeConnectivity.h"
#include "support/fakes/FakeFacebook.h"
#include "support/fakes/FakeHaptics.h"
#include "support/fakes/FakeHttpTransport.h"
#include "support/fakes/FakeNotifications.h"
#include "support/fakes/FakeRemoteSettings.h"
#include "support/fakes/FakeUrlOpener.h"

namespace orvane::test {

namespace fs = std::filesystem;
using namespace platform;

// The counter keeps two calls apart even when they read the same clock value, and being atomic it
// also holds across threads.
fs::path MakeTempDir(std::string_view prefix) {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dir = fs::temp_directory_path() /
                 (std::string(prefix) + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  return dir;
}

Harness::Harness(HarnessOptions options) {
  _dataDir = options.dataDir;
  // Only a directory made here is marked as owned and later deleted. One passed in stays, so that
  // a second harness can start from the same data.
  if (_dataDir.empty()) {
    _dataDir = MakeTempDir("orvane-test");
    _ownsDataDir = true;
  }
  RuntimeOptions runtimeOptions;
  runtimeOptions.assetsDir = fs::path(ORVANE_SOURCE_DIR) / "assets";
  runtimeOptions.dataDir = _dataDir;
  _runtime = std::make_unique<Runtime>(runtimeOptions);
  _runtime->log().SetTap([this](LogLevel, std::string_view line) { _logLines.emplace_back(line); });
  _runtime->log().SetSink([](LogLevel, std::string_view) {});
  _runtime->Get<Input>().SetWindowSize(options.screenWidth, options.screenHeight);
  // Touches start at the middle of the screen, so Touch without a position has a valid point
  // before any other touch. A 1080 by 1920 screen gives 540, 960.
  _lastTouch = {options.screenWidth / 2.0f, options.screenHeight / 2.0f};
  InstallServices();
}

Harness::~Harness() {
  // The runtime goes first, while the directory its stores work in still exists.
  _runtime.reset();
  if (_ownsDataDir) {
    // With an error code remove_all reports failure there instead of throwing a filesystem error,
    // which must not escape a destructor.
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
  }
}

void Harness::InstallServices() {
  auto settings = std::make_unique<Settings>();
  // This is the game's own configuration from the source tree, so tests follow changes made to it.
  settings->Load(_runtime->options().assetsDir / "config" / "game.json");
  _runtime->Set<Settings>(std::move(settings));
  _runtime->Set<PreferenceStore>(std::make_unique<PreferenceStore>(PreferenceStore::OpenInDataDir(_dataDir)));
  _runtime->Set<CredentialStore>(std::make_unique<CredentialStore>(_dataDir));

  // The runtime owns each fake. The pointers kept here are borrowed and are valid only while the
  // runtime lives and the service is not replaced.
  _ads = &_runtime->Set<IAdMediation>(std::make_unique<fakes::FakeAdMediation>(&_runtime->mainThread()));
  _analytics = &_runtime->Set<IAnalyticsSink>(std::make_unique<fakes::FakeAnalyticsSink>());
  _audio = &_runtime->Set<IAudioDevice>(std::make_unique<fakes::FakeAudioDevice>());
  _connectivity = &_runtime->Set<IConnectivity>(std::make_unique<fakes::FakeConnectivity>());
  _facebook = &_runtime->Set<IFacebook>(std::make_unique<fakes::FakeFacebook>());
  _haptics = &_runtime->Set<IHaptics>(std::make_unique<fakes::FakeHaptics>());
  _notifications = &_runtime->Set<INotifications>(std::make_unique<fakes::FakeNotifications>());
  _remoteSettings = &_runtime->Set<IRemoteSettings>(std::make_unique<fakes::FakeRemoteSettings>());
  _urlOpener = &_runtime->Set<IUrlOpener>(std::make_unique<fakes::FakeUrlOpener>());
  _http = &_runtime->Set<HttpTransport>(std::make_unique<fakes::FakeHttpTransport>());
}

void Harness::Boot() {
  // Scenes must be registered before one can be loaded by name; the single frame afterwards gets
  // the loading under way.
  RegisterGameScenes(*_runtime);
  _runtime->scenes().LoadScene(LoaderSceneName);
  Frames(1);
}

void Harness::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    _runtime->Frame(FrameSeconds);
    _runtime->EndFrame();
  }
}

void Harness::Seconds(double seconds) {
  // The small slack absorbs rounding in the summed frame times. If the frames for one second add
  // up to 0.9999999999, the loop stops there instead of running one frame too many.
  const double end = _runtime->time().timeAsDouble() + seconds - 1e-9;
  while (_runtime->time().timeAsDouble() < end) Frames(1);
}

bool Harness::RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
  const double end = _runtime->time().timeAsDouble() + maxSeconds;
  // The predicate is tested before the time limit, so a condition that already holds costs no
  // frame, and one met on the last frame still counts.
  while (!predicate()) {
    if (_runtime->time().timeAsDouble() >= end) return false;
    Frames(1);
  }
  return true;
}

bool Harness::InScene(std::string_view name) { return _runtime->scenes().activeScene().name() == name; }

void Harness::Touch(bool down) { Touch(down, _lastTouch); }

void Harness::Touch(bool down, Vector2 position) {
  _lastTouch = position;
  auto& input = _runtime->Get<Input>();
  // This only sets the pointer state; the game reacts to it once the caller runs a frame.
  input.SetPointer(down, input.ScreenToWindow(position));
}

bool Harness::Click(std::string_view path) {
  // The query gets a way to run frames itself, so a click can advance the game while it is carried
  // out.
  UiQuery query(*_runtime, [this] { Frames(1); });
  return query.Click(path);
}

PreferenceStore& Harness::Prefs() { return _runtime->Get<PreferenceStore>(); }

}  // namespace orvane::test
