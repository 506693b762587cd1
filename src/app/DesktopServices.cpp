#include "app/DesktopServices.h"

#include <memory>
#include <system_error>

#include "app/RefusingUrlOpener.h"
#include "platform/core/Runtime.h"
#include "platform/device/desktop/FileNotifications.h"
#include "platform/device/desktop/FileRemoteSettings.h"
#include "platform/device/desktop/InterfaceConnectivity.h"
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"
#include "platform/device/desktop/LocalFacebook.h"
#include "platform/device/desktop/RumbleHaptics.h"
#include "platform/device/desktop/SdlUrlOpener.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/io/CredentialStore.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/device/desktop/HouseAds.h"
#include "services/AnalyticsSinks.h"

namespace orvane::app {

namespace fs = std::filesystem;
using namespace orvane::platform;

namespace {
// The desktop has no push notice for network changes; a look every few seconds is plenty.
constexpr double ConnectivityPollSeconds = 3.0;
}  // namespace

std::string DesktopServices::PrepareDataDir(const fs::path& dataDir) {
  std::error_code ec;
  if (fs::is_directory(dataDir, ec)) return {};
  if (fs::exists(dataDir, ec)) return "data folder " + dataDir.string() + " exists but is not a folder";
  fs::create_directories(dataDir, ec);
  if (ec) return "cannot create data folder " + dataDir.string() + ": " + ec.message();
  return {};
}

fs::path DesktopServices::SettingsFile(const fs::path& assetsDir) { return assetsDir / "config" / "game.json"; }

DesktopServices::DesktopServices(Runtime& runtime, Paths paths, bool headless)
    : _runtime(runtime), _paths(std::move(paths)), _headless(headless) {}

void DesktopServices::Install() {
  if (_installed) return;
  _installed = true;
  Log& log = _runtime.log();

  auto settings = std::make_unique<Settings>();
  if (!_paths.assetsDir.empty()) {
    const fs::path file = SettingsFile(_paths.assetsDir);
    if (IoStatus loaded = settings->Load(file); !loaded) {
      // The ORVANE_* variables still apply, so a run can be configured entirely from outside.
      log.Warning("settings: " + file.string() + ": " + loaded.error);
    }
  }
  const Settings& s = _runtime.Set<Settings>(std::move(settings));

  _prefs =
      &_runtime.Set<PreferenceStore>(std::make_unique<PreferenceStore>(PreferenceStore::OpenInDataDir(_paths.dataDir)));
  _runtime.Set<CredentialStore>(std::make_unique<CredentialStore>(_paths.dataDir));

  // Sound output through SDL_mixer is not there yet; the silent device keeps all the state.
  _runtime.Set<IAudioDevice>(std::make_unique<desktop::SilentAudioDevice>());
  _runtime.Set<IHaptics>(std::make_unique<desktop::RumbleHaptics>(log));
  _runtime.Set<INotifications>(std::make_unique<desktop::FileNotifications>(_paths.dataDir, log));
  _runtime.Set<IRemoteSettings>(std::make_unique<desktop::FileRemoteSettings>(_paths.dataDir, log));
  auto connectivity = std::make_unique<desktop::InterfaceConnectivity>(log);
  _connectivity = connectivity.get();
  _runtime.Set<IConnectivity>(std::move(connectivity));
  // The game switches its own log off; an address that was not opened must still be told.
  if (_headless) {
    _runtime.Set<IUrlOpener>(std::make_unique<RefusingUrlOpener>(Log::Global()));
  } else {
    _runtime.Set<IUrlOpener>(std::make_unique<desktop::SdlUrlOpener>(Log::Global()));
  }
  _runtime.Set<IFacebook>(std::make_unique<desktop::LocalFacebook>(
      _paths.dataDir, s.GetString("FacebookUserId"), s.GetString("FacebookUserName"), _runtime.mainThread(), log));

  // Each telemetry destination writes its own tagged lines into analytics.jsonl.
  auto sinks = std::make_unique<AnalyticsSinks>();
  auto sink = [&](const char* name) {
    return std::make_unique<desktop::JsonLinesAnalyticsSink>(_paths.dataDir, name, _runtime.mainThread(), log);
  };
  sinks->AnalyticsSdk = sink("analytics-sdk");
  sinks->ProgressionSdk = sink("progression-sdk");
  sinks->RuntimeAnalytics = sink("runtime-analytics");
  sinks->CrashLog = sink("crash-report");
  _runtime.Set<AnalyticsSinks>(std::move(sinks));

  _runtime.Set<IAdMediation>(std::make_unique<desktop::HouseAds>(_runtime, desktop::HouseAdsOptions::FromSettings(s)));

  // Remote values are read once the first hub's configuration has subscribed to them, so that the
  // first arrival reaches it (the hub is created with the starter scene).
  auto token = std::make_shared<Event<Scene&, LoadSceneMode>::Token>(0);
  *token = _runtime.scenes().sceneLoaded.Add([this, token](Scene& scene, LoadSceneMode) {
    if (scene.name() != "StarterScene") return;
    _runtime.scenes().sceneLoaded.Remove(*token);
    if (auto* remote = _runtime.Find<IRemoteSettings>()) remote->Start();
  });
}

void DesktopServices::Poll(double realSeconds) {
  _sinceConnectivityPoll += realSeconds;
  if (_connectivity && _sinceConnectivityPoll >= ConnectivityPollSeconds) {
    _sinceConnectivityPoll = 0;
    _connectivity->Poll();
  }
}

bool DesktopServices::Flush() {
  if (!_prefs) return true;
  if (_prefs->Save()) return true;
  _runtime.log().Error("preference store: saving on quit failed; unsaved changes are lost");
  return false;
}

}  // namespace orvane::app
