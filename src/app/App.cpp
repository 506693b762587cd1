/*
 * Runs the game from start-up to exit code, in a window or headless. Run finds the assets, checks
 * the output paths, starts SDL, the runtime and the services, then loops: events and input go in,
 * the runtime advances one frame, and that frame is shown or captured. The GL context and renderer
 * are made at most once by StartRenderer, and a failure there leaves the game running without
 * pictures. Two sizes are kept apart: the window's pixels in _pixelWidth and _pixelHeight, and the
 * render size the game asks for, from ScreenSize. Teardown runs from the runtime down to SDL.
 */
#include "app/App.h"

#include "app/AutoplayBot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/AssetLocator.h"
#include "platform/core/LogFile.h"
#include "app/DesktopServices.h"
#include "app/OptionsParser.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "app/gl/GlContext.h"
#include "app/gl/SceneRenderer.h"
#include "boot/ControllerManager.h"
#include "platform/core/Format.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "race/Level.h"
#include "scenes/GameScenes.h"

namespace orvane::app {

namespace {

// The handler does nothing but set this flag, as volatile sig_atomic_t is a type a signal handler
// may write. Run polls it once per pass of its loop, so a signal ends the game between frames and
// the normal shutdown still happens.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int) { g_stopSignal = 1; }

void Say(const std::string& line) { std::fprintf(stderr, "orvane: %s\n", line.c_str()); }

}  // namespace

App::App(AppOptions options, std::string argv0) : _options(std::move(options)), _argv0(std::move(argv0)) {}

App::~App() {
  // The runtime's services may hold SDL resources; they go before SDL does.
  _runtime.reset();
  _services.reset();
  CloseWindow();
  IMG_Quit();
  SDL_Quit();
}

// Reads only environment variables and contacts no display server, so true is a hint and SDL can
// still fail afterwards. A variable that is set but empty counts as unset. Platforms other than
// desktop Linux answer true and leave the verdict to SDL.
bool App::DisplayLikelyAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

// On failure this fills why and leaves no window or video subsystem behind, so Run can carry on
// headless. Lack of OpenGL is not a failure: the window stays open and StartRenderer's result is
// ignored here.
bool App::OpenWindow(std::string& why) {
  if (!DisplayLikelyAvailable()) {
    why = "no DISPLAY or WAYLAND_DISPLAY";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return false;
  }
  // Set as soon as the subsystem is up, so that CloseWindow shuts it down again even when no
  // window can be created.
  _videoStarted = true;
  // SDL applies GL attributes while it creates a window, so they have to be requested before
  // SDL_CreateWindow.
  render::GlContext::RequestWindowAttributes();
  const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow("Orvane Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.windowWidth,
                             _options.windowHeight, flags | SDL_WINDOW_OPENGL);
  // No GL visual at all: a plain window still plays, without pictures.
  if (!_window) {
    _window = SDL_CreateWindow("Orvane Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.windowWidth,
                               _options.windowHeight, flags);
  }
  if (!_window) {
    why = SDL_GetError();
    CloseWindow();
    return false;
  }
  StartRenderer();
  // SDL starts with text input on; the game turns it on only while a text field is edited.
  SDL_StopTextInput();
  // Comes after StartRenderer because the drawable size is asked of _gl when there is one.
  UpdatePixelSize();
  return true;
}

// Can be called repeatedly and from a half-opened state: each resource is checked and then
// cleared. It also releases a headless context, where _gl exists without a window.
void App::CloseWindow() {
  // GL objects go while their context is current, and before it.
  if (_gl) _gl->MakeCurrent();
  _renderer.reset();
  _gl.reset();
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  _videoStarted = false;
}

// Passes the input pump both the window size and the pixel size, which differ on high-DPI screens:
// a 1280x720 window may have 2560x1440 pixels. Without a window the size from the options serves
// as both.
void App::UpdatePixelSize() {
  if (_window) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_gl) _gl->DrawableSize(pw, ph);
    // Covers a window without a GL context, where both values are still 0, as well as a context
    // that reports no usable size.
    if (pw <= 0 || ph <= 0) SDL_GetWindowSizeInPixels(_window, &pw, &ph);
    _pixelWidth = pw;
    _pixelHeight = ph;
    _pump.SetWindowSize(ww, wh, pw, ph);
  } else {
    _pixelWidth = _options.windowWidth;
    _pixelHeight = _options.windowHeight;
    _pump.SetWindowSize(_pixelWidth, _pixelHeight, _pixelWidth, _pixelHeight);
  }
}

// Drains the whole SDL queue, handing each event to the input pump before looking at it here. The
// focus and pause cases use _runtime without a check, so the runtime must exist before the first
// call. Quit is only ever set to true, never cleared.
void App::PumpWindowEvents(bool& quit) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    _pump.Handle(event);
    if (event.type == SDL_QUIT) quit = true;
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _focused = true;
          _runtime->applicationFocusChanged.Raise(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _focused = false;
          _runtime->applicationFocusChanged.Raise(false);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // Remembered rather than drawn at once: Run repaints for it only while the game is held
          // in the background, since a running frame redraws the window anyway.
          _exposed = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdatePixelSize();
          break;
        default:
          break;
      }
    }
    if (event.type == SDL_APP_WILLENTERBACKGROUND) _runtime->applicationPaused.Raise(true);
    if (event.type == SDL_APP_DIDENTERFOREGROUND) _runtime->applicationPaused.Raise(false);
    if (event.type == SDL_APP_TERMINATING) quit = true;
  }
}

// Hands the gathered input to the runtime, then applies what the game wants from the desktop. Text
// input and the screen saver are compared with their last known state, so SDL is called only on a
// change. Headless runs stop after the delivery.
void App::FeedInput() {
  platform::Input& input = _runtime->Get<platform::Input>();
  // Set before Deliver so that this frame's keys already follow it: while a text field is being
  // edited, space is not a driving key.
  _pump.SetSpaceDrives(!input.textInputWanted());
  _pump.Deliver(input);
  if (!_window) return;
  if (input.textInputWanted() != _textInputOn) {
    _textInputOn = input.textInputWanted();
    if (_textInputOn) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  const bool keepAwake = input.sleepTimeout() == platform::Input::NeverSleep;
  if (keepAwake != _keepAwake) {
    _keepAwake = keepAwake;
    if (keepAwake) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

// The render size the game currently wants, which may be smaller than the window. It is raised to
// at least 1x1, so callers never ask for an empty picture.
std::pair<int, int> App::ScreenSize() {
  const platform::Input& input = _runtime->Get<platform::Input>();
  return {std::max(1, input.screenWidth()), std::max(1, input.screenHeight())};
}

// Tries once and remembers the outcome; later calls just report whether a renderer exists. With a
// window the context belongs to it, otherwise a headless one is made.
bool App::StartRenderer() {
  if (_rendererTried) return _renderer != nullptr;
  _rendererTried = true;
  std::string why;
  _gl = _window ? render::GlContext::ForWindow(_window, why) : render::GlContext::Headless(why);
  if (_gl) {
    _renderer = std::make_unique<render::SceneRenderer>();
    if (!_renderer->Init(why)) _renderer.reset();
  }
  if (!_renderer) {
    // Dropping the context along with the renderer keeps a rule other methods rely on: if
    // _renderer is set, _gl is set too.
    _gl.reset();
    _noPicturesWhy = why;
    // The log reaches stderr and the log file alike.
    platform::Log::Global().Error("no OpenGL ES 3 context could be made (" + why + "); the game runs without pictures");
    return false;
  }
  return true;
}

void App::RenderWindow() {
  if (!_renderer || !_gl->MakeCurrent()) return;
  const auto [sw, sh] = ScreenSize();
  if (sw == _pixelWidth && sh == _pixelHeight) {
    render::FrameBuffer::BindWindow();
    _renderer->Render(*_runtime, sw, sh);
  } else {
    // The game asked for a lower render resolution: draw at that size, then stretch it over
    // the window, as a phone's compositor would.
    std::string why;
    if (_renderer->RenderOffscreen(*_runtime, sw, sh, why)) {
      _renderer->offscreen().BlitTo(0, _pixelWidth, _pixelHeight);
    } else {
      render::FrameBuffer::BindWindow();
      // If the offscreen draw fails, the frame is drawn directly at the window's full size, so the
      // window still gets a picture.
      _renderer->Render(*_runtime, _pixelWidth, _pixelHeight);
    }
  }
  _gl->Present();
}

// Only frames that were drawn add to the count and the time, so failures do not distort the
// average Run prints. The clock is read after Finish, so the time spent there is included.
void App::DrawHeadlessFrame() {
  if (!_renderer) return;
  const auto [sw, sh] = ScreenSize();
  const auto begin = std::chrono::steady_clock::now();
  std::string why;
  if (_renderer->RenderOffscreen(*_runtime, sw, sh, why)) {
    _renderer->Finish();
    ++_headlessDrawn;
    _headlessDrawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
}

// Called every frame because the user may not be registered yet when the first frames run. The
// level is set once, on the first frame with a registered user, and then left alone.
void App::ApplyStartLevel() {
  if (!_options.level || _startLevelApplied) return;
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr || hub->UserController == nullptr || !hub->UserController->IsUserRegistered()) return;
  hub->UserController->SetLevel(*_options.level);
  _startLevelApplied = true;
}

// Draws the current state again offscreen instead of reading the window back, so it works headless
// too. The result has the window's pixel size; an empty picture means failure, with the reason in
// why.
render::Picture App::ReadFrame(std::string& why) {
  if (!StartRenderer()) {
    why = "no pictures without an OpenGL ES 3 context (" + _noPicturesWhy + ")";
    return {};
  }
  if (!_gl->MakeCurrent()) {
    why = "cannot make the GL context current";
    return {};
  }
  const auto [sw, sh] = ScreenSize();
  // A lower render resolution is shown stretched over the window; so is the picture.
  if (!_renderer->RenderOffscreen(*_runtime, sw, sh, why)) return {};
  return _renderer->ReadOffscreen(_pixelWidth, _pixelHeight, why);
}

// Runs after the runtime's frame, so it sees the state that frame produced. The extra draw is made
// only when Observe reports a new moment; without a strip request _moments is empty and nothing
// happens.
void App::WatchRaceStrip() {
  if (!_moments) return;
  const std::optional<RaceFrame> frame = RaceFrame::Read(*_runtime);
  if (!frame) return;
  const std::vector<RaceMoments::Moment> now = _moments->Observe(*frame);
  if (now.empty()) return;
  // Zero stands for a level not yet known, so the lookup is repeated at later moments until one
  // succeeds, and the first id found is kept.
  if (_stripLevel == 0) {
    auto* flow = _runtime->FindObjectOfType<GameplayController>();
    if (flow != nullptr && flow->CurrentLevel() != nullptr) _stripLevel = flow->CurrentLevel()->Id;
  }
  std::string why;
  const render::Picture picture = ReadFrame(why);
  if (picture.empty()) {
    // Said once: without pictures every later moment fails the same way.
    if (!_stripDrawFailed) Say("race strip: a frame could not be drawn: " + why);
    _stripDrawFailed = true;
    return;
  }
  // Moments reported in the same frame share one picture.
  for (RaceMoments::Moment moment : now) _strip.Keep(moment, picture);
}

// Returns true when no strip was asked for. Otherwise true means a file was written with every
// moment in it; Run turns false into exit code 1.
bool App::WriteRaceStrip() {
  if (!_moments || !_options.raceStrip) return true;
  std::string seen, missing;
  for (int i = 0; i < RaceMoments::MomentCount; ++i) {
    const auto moment = static_cast<RaceMoments::Moment>(i);
    const std::string name = RaceMoments::Names[static_cast<std::size_t>(i)];
    if (_strip.Has(moment)) {
      char at[32];
      std::snprintf(at, sizeof at, "%.2f", _moments->SecondsIn(moment));
      seen += (seen.empty() ? "" : ", ") + name + " at " + at + " s";
    } else {
      missing += (missing.empty() ? "" : ", ") + name;
    }
  }
  const render::Picture strip = _strip.Compose();
  if (strip.empty()) {
    Say(_stripDrawFailed ? "race strip: no frame could be drawn; nothing written"
                         : "race strip: the race showed none of its moments; nothing written");
    return false;
  }
  // SavePng reports success as an empty string, so a non-empty one is the reason for the failure.
  if (std::string why = strip.SavePng(*_options.raceStrip); !why.empty()) {
    Say("race strip: " + why);
    return false;
  }
  std::printf("race strip of level %d: %s; written to %s\n", _stripLevel, seen.c_str(),
              _options.raceStrip->string().c_str());
  if (!missing.empty()) {
    // Written, but not what was asked for: the empty places are said, and the run fails.
    Say("race strip: this race had no " + missing + "; left empty in the strip");
    return false;
  }
  return true;
}

bool App::WriteScreenshot() {
  // Set before anything can fail, and even when no screenshot was asked for, so the call after
  // Run's loop does not repeat an attempt made on the last frame.
  _screenshotTaken = true;
  if (!_options.screenshot) return true;
  std::string error;
  if (!StartRenderer()) {
    error = "no pictures without an OpenGL ES 3 context (" + _noPicturesWhy + ")";
  } else if (!_gl->MakeCurrent()) {
    error = "cannot make the GL context current";
  } else {
    const auto [sw, sh] = ScreenSize();
    // A lower render resolution is shown stretched over the window; so is the picture.
    if (_renderer->RenderOffscreen(*_runtime, sw, sh, error)) {
      const render::Picture picture = _renderer->ReadOffscreen(_pixelWidth, _pixelHeight, error);
      if (!picture.empty()) error = picture.SavePng(*_options.screenshot);
    }
  }
  if (!error.empty()) {
    Say("screenshot failed: " + error);
    // Run ignores the return value here and reads this flag for its exit code instead.
    _screenshotFailed = true;
    return false;
  }
  return true;
}

// Returns 0 on success and 1 when start-up fails, preferences cannot be saved, autoplay stalls, or
// a requested picture is missing or incomplete.
int App::Run() {
  // Our own handlers, so Ctrl-C quits in order (preferences saved) with or without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const auto assetInputs = AssetLocator::Inputs::FromProcess(_argv0.c_str());
  const auto assets = AssetLocator::Find(assetInputs);
  if (!assets) {
    if (assetInputs.environment) {
      Say("ORVANE_ASSETS_DIR=" + assetInputs.environment->string() + " is not a folder");
    } else {
      std::string looked;
      for (const auto& c : AssetLocator::Candidates(assetInputs)) looked += " " + c.string();
      Say("cannot find the game's assets folder (looked in:" + looked + "); set ORVANE_ASSETS_DIR");
    }
    return 1;
  }
  if (std::string why = DesktopServices::PrepareDataDir(_options.dataDir); !why.empty()) {
    Say(why);
    return 1;
  }
  // Both output paths are checked before the game starts, so a bad one is reported at once and not
  // after a whole race.
  for (const auto& [picture, what] : {std::pair{_options.screenshot, "screenshot"}, std::pair{_options.raceStrip, "race strip"}}) {
    if (!picture) continue;
    if (std::string why = DesktopServices::ScreenshotProblem(*picture, what); !why.empty()) {
      Say(why);
      return 1;
    }
  }
  _logFile = std::make_shared<platform::LogFile>(_options.dataDir / platform::LogFile::FileName);
  // The sink holds its own shared pointer, so the log file lives as long as any logger still has
  // the sink, even after this App is gone.
  const platform::Log::Sink toLogFile = [file = _logFile](platform::LogLevel level, std::string_view message) {
    file->Append(level, message);
  };
  platform::Log::Global().SetFileSink(toLogFile);

  // Zero starts no subsystem; OpenWindow adds video and events later, and a headless run does
  // without them.
  if (SDL_Init(0) != 0) {
    Say(std::string("SDL failed to start: ") + SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  bool headless = _options.headless;
  if (!headless) {
    std::string why;
    if (!OpenWindow(why)) {
      headless = true;
      _options.headless = true;
      _options.noDisplayDemo = true;
      // With no frame limit and no autoplay, a run that lost its display would have nothing to end
      // it but a signal, so it gets an autoplay value of 1.
      if (!_options.frames && !_options.autoplay) _options.autoplay = 1;
      Say("no display available (" + why +
          "); running headless instead: " + OptionsParser::DescribeHeadlessRun(_options));
    }
  } else if (!_options.frames && !_options.autoplay) {
    Say(OptionsParser::DescribeHeadlessRun(_options));
  }
  // Only a signal ends an open-ended headless run, so it keeps the clock's pace instead of a busy core.
  const bool paceHeadless = headless && !_options.frames && !_options.autoplay;
  if (headless) UpdatePixelSize();
  // Headless runs draw only for a screenshot, or every frame when asked to.
  if (headless && (_options.screenshot || _options.drawEveryFrame || _options.raceStrip)) StartRenderer();
  // Having a value here is what switches on WatchRaceStrip and WriteRaceStrip.
  if (_options.raceStrip) _moments.emplace();

  _runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{*assets, _options.dataDir});
  _runtime->log().SetFileSink(toLogFile);
  _services = std::make_unique<DesktopServices>(*_runtime, DesktopServices::Paths{*assets, _options.dataDir}, headless);
  _services->Install();

  RegisterGameScenes(*_runtime);
  AutoplayBot* bot = nullptr;
  if (_options.autoplay) {
    platform::GameObject* botObject = _runtime->CreateObject("AutoplayBot");
    // Keeps the bot alive across scene loads; the loop below holds a plain pointer to it until the
    // runtime quits.
    _runtime->DontDestroyOnLoad(botObject);
    bot = &botObject->AddComponent<AutoplayBot>();
    bot->Configure(*_options.autoplay, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  }
  _runtime->scenes().LoadScene(LoaderSceneName);

  long long frame = 0;
  bool quit = false;
  while (!quit) {
    const double measured = _pacer.BeginFrame();
    // Headless frames advance by a fixed step, so game time does not depend on how fast the
    // machine runs them.
    const double raw = headless ? HeadlessFrameSeconds : measured;
    if (!headless) PumpWindowEvents(quit);
    if (g_stopSignal) quit = true;
    if (quit) break;
    if (!headless && !_focused && !_runtime->Get<platform::Input>().runInBackground()) {
      // The game does not run in the background: no frames until the window has the focus
      // again, only a repaint when the desktop asks for one.
      if (_exposed) RenderWindow();
      _exposed = false;
      // The null pointer leaves the event in the queue for PumpWindowEvents. The 100 ms limit lets
      // the loop come round to check the stop signal even when no event arrives.
      SDL_WaitEventTimeout(nullptr, 100);
      _pacer.Restart();
      continue;
    }
    _exposed = false;

    // Input, start level and bot all act before Frame, so their effects are part of the frame
    // about to run.
    FeedInput();
    ApplyStartLevel();
    if (bot) bot->BeforeFrame();
    _runtime->Frame(raw);
    _services->Poll(raw);
    WatchRaceStrip();

    // The frame counter starts at 0 and rises at the end of the loop: with a limit of 3, the test
    // is true at frame 2, so exactly three frames run.
    const bool lastFrame = (_options.frames && frame + 1 >= *_options.frames) || _runtime->quitRequested() ||
                           (bot && bot->Done());
    if (!headless) RenderWindow();
    // The last frame is left out of the timed draws; if a screenshot was asked for,
    // WriteScreenshot draws it.
    if (headless && _options.drawEveryFrame && !lastFrame) DrawHeadlessFrame();
    if (lastFrame) WriteScreenshot();
    _runtime->EndFrame();
    ++frame;
    if (lastFrame) break;
    if (!headless) _pacer.WaitForNextFrame(_runtime->time().targetFrameRate());
    // Adding 0.5 before the cast rounds to the nearest rate. With a step of 1/60 s, a quotient of
    // 59.999 becomes 60.499 and gives 60, where a bare cast would give 59.
    if (paceHeadless) _pacer.WaitForNextFrame(static_cast<int>(1.0 / HeadlessFrameSeconds + 0.5));
  }
  // Closed from outside (window, signal): the picture is the state the last frame left.
  if (!_screenshotTaken) WriteScreenshot();

  if (bot) std::printf("%s\n", bot->Summary().c_str());
  const bool stripWritten = WriteRaceStrip();
  // Also guards the division below. As an example, 100 frames drawn in 0.5 s are reported as 5.00
  // ms each.
  if (_headlessDrawn > 0) {
    const auto [sw, sh] = ScreenSize();
    char line[160];
    std::snprintf(line, sizeof line, "drew %lld frames at %dx%d, %.2f ms each", _headlessDrawn, sw, sh,
                  1000.0 * _headlessDrawSeconds / static_cast<double>(_headlessDrawn));
    Say(line);
  }
  // The bot lives on a game object that the quit destroys.
  const bool stalled = bot != nullptr && bot->Stalled();
  _runtime->Quit();
  // Flushed after Quit, so preferences the game changes while quitting are included. A failed save
  // is reported ahead of a stalled bot.
  if (!_services->Flush()) {
    Say("the game's preferences could not be saved to " + _options.dataDir.string());
    return 1;
  }
  if (stalled) {
    Say("autoplay made no progress and gave up");
    return 1;
  }
  return _screenshotFailed || !stripWritten ? 1 : 0;
}

}  // namespace orvane::app
