#pragma once

#include <filesystem>
#include <string>

namespace orvane::platform {
class Runtime;
class PreferenceStore;
class Settings;
namespace desktop {
class InterfaceConnectivity;
}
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
  static std::string ScreenshotProblem(const std::filesystem::path& file);
  static std::filesystem::path SettingsFile(const std::filesystem::path& assetsDir);

  // headless: no window will exist, so nothing may open a browser or play sound.
  DesktopServices(platform::Runtime& runtime, Paths paths, bool headless);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Registers everything on the runtime. Call once, before the first scene loads.
  void Install();
  // Once per frame with the real time that passed: polls what has no push notice.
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
  double _sinceConnectivityPoll = 0;
};

}  // namespace orvane::app
