#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace orvane::platform {
class Runtime;
class PreferenceStore;
class Settings;
class Log;
class IAudioDevice;
namespace desktop {
class InterfaceConnectivity;
class MixerAudioDevice;
class ReminderDelivery;
}  // namespace desktop
}  // namespace orvane::platform

namespace orvane::app {

// Puts the desktop implementation of every platform service on the runtime: settings from
// assets/config/game.json (ORVANE_* variables win), the preference store in data_dir/prefs.sqlite,
// the credential file and the device adapters. The services belong to the runtime; this keeps
// pointers to the few the frame loop drives.
class DesktopServices {
 public:
  struct Paths {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
  };

  // Creates the data folder (and its parents) when missing and checks that it takes files.
  // Empty on success, else why not.
  static std::string PrepareDataDir(const std::filesystem::path& dataDir);
  // Empty when a file can be created in the folder, else why not.
  static std::string WritableFolderProblem(const std::filesystem::path& folder);
  // Empty when the picture can be written there at the end of the run, else why not; checked at
  // the start so a long run does not end in a failed write.
  static std::string ScreenshotProblem(const std::filesystem::path& file, const std::string& what = "screenshot");
  static std::filesystem::path SettingsFile(const std::filesystem::path& assetsDir);

  // The SDL_mixer output, or the silent device (said once in the log) when none can be opened.
  // Headless runs open only a driver named by SDL_AUDIODRIVER.
  static std::unique_ptr<platform::IAudioDevice> OpenAudio(bool headless, platform::Log& log);
  // The desktop's reminder delivery, or null (said once in the log): none in headless runs.
  static std::unique_ptr<platform::desktop::ReminderDelivery> OpenReminderDelivery(bool headless,
                                                                                   platform::Log& log);

  // headless: no window will exist, so nothing may open a browser, play on the speakers or
  // post desktop notifications.
  DesktopServices(platform::Runtime& runtime, Paths paths, bool headless);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Registers everything on the runtime. Call once, before the first scene loads.
  void Install();
  // Once per frame with the real time that passed (the fixed frame time when headless): polls
  // what has no push notice and moves game-clock audio on.
  void Poll(double realSeconds);
  // Orderly quit: commits the preference store. False when the save failed (already logged).
  bool Flush();

  const Paths& paths() const { return _paths; }

 private:
  platform::Runtime& _runtime;
  Paths _paths;
  bool _headless;
  bool _installed = false;
  platform::PreferenceStore* _prefs = nullptr;
  platform::desktop::InterfaceConnectivity* _connectivity = nullptr;
  // Headless output into SDL's disk driver: mixed as the frames go by.
  platform::desktop::MixerAudioDevice* _clockedAudio = nullptr;
  double _sinceConnectivityPoll = 0;
};

}  // namespace orvane::app
