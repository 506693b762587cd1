#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "app/InputPump.h"
#include "app/RaceMoments.h"
#include "app/RaceStrip.h"

struct SDL_Window;

namespace orvane::platform {
class LogFile;
class Runtime;
}

namespace orvane::render {
class GlContext;
class SceneRenderer;
}  // namespace orvane::render

namespace orvane::app {

class DesktopServices;

// The desktop front end: boots the game on a runtime, then drives frames until the window is
// closed, --frames is reached or the game asks to quit. Windowed runs pace to the runtime's
// target frame rate with the measured frame time; headless runs feed a constant 1/60 s.
class App {
 public:
  static constexpr double HeadlessFrameSeconds = 1.0 / 60.0;

  App(AppOptions options, std::string argv0);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The process exit code: 0 after an orderly quit, 1 when the game could not start or its
  // screenshot could not be written.
  int Run();

  // What the run was started with (after a fallback to headless, as it actually runs).
  const AppOptions& options() const { return _options; }

  // True when a window can be opened here (a display server is reachable, or SDL was pointed at
  // a driver explicitly with SDL_VIDEODRIVER).
  static bool DisplayLikelyAvailable();

 private:
  bool OpenWindow(std::string& why);
  void CloseWindow();
  void PumpWindowEvents(bool& quit);
  void FeedInput();
  void UpdatePixelSize();
  void RenderWindow();
  std::pair<int, int> ScreenSize();
  bool WriteScreenshot();
  // Makes the GL context (the window's, else a headless one) and the renderer; once. Says so
  // when no context can be made: the game then runs without pictures.
  bool StartRenderer();
  void DrawHeadlessFrame();
  // --level: once the player record is there, before the race scene reads it.
  void ApplyStartLevel();
  // --race-strip: keeps this frame's picture for the moments it shows best.
  void WatchRaceStrip();
  bool WriteRaceStrip();
  render::Picture ReadFrame(std::string& why);

  AppOptions _options;
  std::string _argv0;
  std::shared_ptr<platform::LogFile> _logFile;
  std::unique_ptr<platform::Runtime> _runtime;
  std::unique_ptr<DesktopServices> _services;
  std::unique_ptr<render::GlContext> _gl;
  std::unique_ptr<render::SceneRenderer> _renderer;
  bool _rendererTried = false;
  std::string _noPicturesWhy;
  long long _headlessDrawn = 0;
  double _headlessDrawSeconds = 0;
  InputPump _pump;
  FramePacer _pacer;
  SDL_Window* _window = nullptr;
  bool _videoStarted = false;
  bool _textInputOn = false;
  bool _keepAwake = false;
  // Until the window says otherwise it counts as focused (some desktops never report it).
  bool _focused = true;
  bool _exposed = false;
  int _pixelWidth = 0;
  int _pixelHeight = 0;
  bool _screenshotTaken = false;
  bool _screenshotFailed = false;
  bool _startLevelApplied = false;
  std::optional<RaceMoments> _moments;
  RaceStrip _strip;
  int _stripLevel = 0;
  bool _stripDrawFailed = false;
};

}  // namespace orvane::app
