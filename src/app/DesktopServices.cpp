#include "app/DesktopServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "app/RefusingUrlOpener.h"
#include "platform/core/Runtime.h"
#include "platform/device/desktop/FileNotifications.h"
#include "platform/device/desktop/FileRemoteSettings.h"
#include "platform/device/desktop/InterfaceConnectivity.h"
#include "platform/device/desktop/JsonLinesAnalyticsSink.h"
#include "platform/device/desktop/LocalFacebook.h"
#include "platform/device/desktop/MixerAudioDevice.h"
#include "platform/device/desktop/RumbleHaptics.h"
#include "platform/device/desktop/SdlUrlOpener.h"
#include "platform/device/desktop/SilentAudioDevice.h"
#include "platform/device/desktop/SystemdTimerDelivery.h"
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

bool AudioDriverNamed() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver != nullptr && *driver != '\0';
}

}  // namespace

std::unique_ptr<IAudioDevice> DesktopServices::OpenAudio(bool headless, Log& log) {
  // A headless run (bot, tests, CI) plays only into a driver it was pointed at, such as SDL's
  // "disk" driver, never on the speakers.
  std::string why = "headless run and no SDL_AUDIODRIVER set";
  if (!headless || AudioDriverNamed()) {
    const auto pacing =
        headless ? desktop::MixerAudioDevice::Pacing::GameClock : desktop::MixerAudioDevice::Pacing::RealTime;
    if (auto device = desktop::MixerAudioDevice::Open(why, pacing)) {
      log.Debug("audio: " + device->Description());
      return device;
    }
  }
  log.Warning("audio: " + why + "; the game plays silently");
  return std::make_unique<desktop::SilentAudioDevice>();
}

std::unique_ptr<desktop::ReminderDelivery> DesktopServices::OpenReminderDelivery(bool headless, Log& log) {
  std::string why = "headless run";
  if (!headless) {
    if (auto delivery = desktop::SystemdTimerDelivery::Detect(why, log)) return delivery;
  }
  log.Warning("notifications: reminders are not delivered on this desktop (" + why + "); they are kept in " +
              desktop::FileNotifications::FileName + " only");
  return nullptr;
}

std::string DesktopServices::PrepareDataDir(const fs::path& dataDir) {
  const std::string hint = "; choose another with --data-dir DIR";
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    if (fs::exists(dataDir, ec)) return "data folder " + dataDir.string() + " exists but is not a folder" + hint;
    fs::create_directories(dataDir, ec);
    if (ec) return "cannot create data folder " + dataDir.string() + ": " + ec.message() + hint;
  }
  // The record is only saved at quit, so a folder that takes no files must be refused now, not
  // found out after a whole session of progress.
  if (std::string why = WritableFolderProblem(dataDir); !why.empty()) {
    return "data folder " + dataDir.string() + " is not writable: " + why + hint;
  }
  return {};
}

std::string DesktopServices::WritableFolderProblem(const fs::path& folder) {
  // Writing a file is the only sure test: root and read-only mounts make permission bits lie.
  const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::generic_category().message(errno);
  const bool written = ::write(fd, "x", 1) == 1;
  const int writeError = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return written ? std::string() : std::generic_category().message(writeError);
}

std::string DesktopServices::ScreenshotProblem(const fs::path& file, const std::string& what) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return what + " " + file.string() + " is a folder, not a file name";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "cannot write " + what + " " + file.string() + ": no folder " + folder.string();
  if (std::string why = WritableFolderProblem(folder); !why.empty()) {
    return "cannot write " + what + " " + file.string() + ": " + why;
  }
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

  IAudioDevice& audio = _runtime.Set<IAudioDevice>(OpenAudio(_headless, log));
  if (auto* mixer = dynamic_cast<desktop::MixerAudioDevice*>(&audio);
      mixer != nullptr && mixer->pacing() == desktop::MixerAudioDevice::Pacing::GameClock) {
    _clockedAudio = mixer;
  }
  _runtime.Set<IHaptics>(std::make_unique<desktop::RumbleHaptics>(log));
  _runtime.Set<INotifications>(
      std::make_unique<desktop::FileNotifications>(_paths.dataDir, log, OpenReminderDelivery(_headless, log)));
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
  if (_clockedAudio) _clockedAudio->Advance(realSeconds);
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
