#include "app/App.h"

#include "app/AutoplayBot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/AssetLocator.h"
#include "app/DesktopServices.h"
#include "render/FontCache.h"
#include "app/OffscreenTarget.h"
#include "app/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "scenes/GameScenes.h"

namespace orvane::app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int) { g_stopSignal = 1; }

void Say(const std::string& line) { std::fprintf(stderr, "orvane: %s\n", line.c_str()); }

}  // namespace

App::App(AppOptions options, std::string argv0) : _options(std::move(options)), _argv0(std::move(argv0)) {}

App::~App() {
  // The runtime's services may hold SDL resources; they go before SDL does.
  _windowRenderer.reset();
  _runtime.reset();
  _services.reset();
  _fonts.reset();
  CloseWindow();
  IMG_Quit();
  SDL_Quit();
}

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

bool App::OpenWindow(std::string& why) {
  if (!DisplayLikelyAvailable()) {
    why = "no DISPLAY or WAYLAND_DISPLAY";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = SDL_GetError();
    return false;
  }
  _videoStarted = true;
  _window = SDL_CreateWindow("Orvane Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.windowWidth,
                             _options.windowHeight, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!_window) {
    why = SDL_GetError();
    CloseWindow();
    return false;
  }
  _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    why = SDL_GetError();
    CloseWindow();
    return false;
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // SDL starts with text input on; the game turns it on only while a text field is edited.
  SDL_StopTextInput();
  UpdatePixelSize();
  return true;
}

void App::CloseWindow() {
  if (_resolutionTexture) SDL_DestroyTexture(_resolutionTexture);
  _resolutionTexture = nullptr;
  if (_renderer) SDL_DestroyRenderer(_renderer);
  _renderer = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  _videoStarted = false;
}

void App::UpdatePixelSize() {
  if (_window) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &pw, &ph);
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

void App::FeedInput() {
  platform::Input& input = _runtime->Get<platform::Input>();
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

std::pair<int, int> App::ScreenSize() {
  const platform::Input& input = _runtime->Get<platform::Input>();
  return {std::max(1, input.screenWidth()), std::max(1, input.screenHeight())};
}

void App::RenderWindow() {
  if (!_renderer || !_windowRenderer) return;
  const auto [sw, sh] = ScreenSize();
  if (sw == _pixelWidth && sh == _pixelHeight) {
    SDL_SetRenderTarget(_renderer, nullptr);
    _windowRenderer->Render(*_runtime, sw, sh);
  } else {
    // The game asked for a lower render resolution: draw at that size, then stretch it over
    // the window, as a phone's compositor would.
    if (!_resolutionTexture || _resolutionWidth != sw || _resolutionHeight != sh) {
      if (_resolutionTexture) SDL_DestroyTexture(_resolutionTexture);
      _resolutionTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
      _resolutionWidth = sw;
      _resolutionHeight = sh;
    }
    if (_resolutionTexture && SDL_SetRenderTarget(_renderer, _resolutionTexture) == 0) {
      _windowRenderer->Render(*_runtime, sw, sh);
      SDL_SetRenderTarget(_renderer, nullptr);
      SDL_RenderCopy(_renderer, _resolutionTexture, nullptr, nullptr);
    } else {
      _windowRenderer->Render(*_runtime, _pixelWidth, _pixelHeight);
    }
  }
  SDL_RenderPresent(_renderer);
}

bool App::WriteScreenshot() {
  _screenshotTaken = true;
  if (!_options.screenshot) return true;
  const auto [sw, sh] = ScreenSize();
  OffscreenTarget target(sw, sh);
  std::string error = target.error();
  if (target.ok()) {
    SceneRenderer painter(target.renderer(), *_fonts);
    painter.Render(*_runtime, target.width(), target.height());
    if (sw == _pixelWidth && sh == _pixelHeight) {
      error = target.SavePng(*_options.screenshot);
    } else {
      // A lower render resolution is shown stretched over the window; so is the picture.
      OffscreenTarget shown(_pixelWidth, _pixelHeight);
      error = shown.error();
      if (shown.ok()) error = shown.CopyStretched(target);
      if (error.empty()) error = shown.SavePng(*_options.screenshot);
    }
  }
  if (!error.empty()) {
    Say("screenshot failed: " + error);
    _screenshotFailed = true;
    return false;
  }
  return true;
}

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

  if (SDL_Init(0) != 0) {
    Say(std::string("SDL failed to start: ") + SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  bool headless = _options.headless;
  if (!headless) {
    std::string why;
    if (!OpenWindow(why)) {
      std::fprintf(stderr, "orvane: no display available (%s); running a short headless demo instead\n", why.c_str());
      headless = true;
      _options.headless = true;
      _options.noDisplayDemo = true;
      if (!_options.frames) _options.frames = NoDisplayDemoFrames;
      if (!_options.autoplay) _options.autoplay = 1;
    }
  }
  if (headless) UpdatePixelSize();

  _fonts = std::make_unique<FontCache>();
  if (_renderer) _windowRenderer = std::make_unique<SceneRenderer>(_renderer, *_fonts);

  _runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{*assets, _options.dataDir});
  _services = std::make_unique<DesktopServices>(*_runtime, DesktopServices::Paths{*assets, _options.dataDir}, headless);
  _services->Install();

  RegisterGameScenes(*_runtime);
  AutoplayBot* bot = nullptr;
  if (_options.autoplay) {
    platform::GameObject* botObject = _runtime->CreateObject("AutoplayBot");
    _runtime->DontDestroyOnLoad(botObject);
    bot = &botObject->AddComponent<AutoplayBot>();
    bot->Configure(*_options.autoplay, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  }
  _runtime->scenes().LoadScene(LoaderSceneName);

  long long frame = 0;
  bool quit = false;
  while (!quit) {
    const double raw = headless ? HeadlessFrameSeconds : _pacer.BeginFrame();
    if (!headless) PumpWindowEvents(quit);
    if (g_stopSignal) quit = true;
    if (quit) break;
    if (!headless && !_focused && !_runtime->Get<platform::Input>().runInBackground()) {
      // The game does not run in the background: no frames until the window has the focus
      // again, only a repaint when the desktop asks for one.
      if (_exposed) RenderWindow();
      _exposed = false;
      SDL_WaitEventTimeout(nullptr, 100);
      _pacer.Restart();
      continue;
    }
    _exposed = false;

    FeedInput();
    if (bot) bot->BeforeFrame();
    _runtime->Frame(raw);
    _services->Poll(raw);

    const bool lastFrame = (_options.frames && frame + 1 >= *_options.frames) || _runtime->quitRequested() ||
                           (bot && bot->Done());
    if (!headless) RenderWindow();
    if (lastFrame) WriteScreenshot();
    _runtime->EndFrame();
    ++frame;
    if (lastFrame) break;
    if (!headless) _pacer.WaitForNextFrame(_runtime->time().targetFrameRate());
  }
  // Closed from outside (window, signal): the picture is the state the last frame left.
  if (!_screenshotTaken) WriteScreenshot();

  if (bot) std::printf("%s\n", bot->Summary().c_str());
  _runtime->Quit();
  if (!_services->Flush()) {
    Say("the game's preferences could not be saved to " + _options.dataDir.string());
    return 1;
  }
  return _screenshotFailed ? 1 : 0;
}

}  // namespace orvane::app
