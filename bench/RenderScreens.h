#pragma once
// The screens the render benches draw, set up the same way for every bench that draws them.

#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "app/gl/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/ui/UiQuery.h"

namespace orvane::bench {

inline constexpr int kRenderWidth = 1080;
inline constexpr int kRenderHeight = 2340;

enum class Screen { Menu, Race };

inline double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double ThreadSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
// Every thread of the process, llvmpipe's rasterizer threads included.
inline double ProcessSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// The menu after a second, or the race two and a half seconds after the play button was tapped
// and the finger put down.
inline bool PrepareScreen(HeadlessGame& game, Screen screen) {
  if (!game.BootToMenu()) return false;
  // The game would draw a 1080-wide screen at three quarters and stretch it; here every one of
  // the 1080 x 2340 pixels is drawn.
  game.runtime->Get<platform::Input>().SetResolution(kRenderWidth, kRenderHeight, true);
  for (int i = 0; i < 60; ++i) game.Frame();
  if (screen == Screen::Race) {
    // Through the button, as a player starts: the menu slides away and the race runs.
    platform::UiQuery ui(*game.runtime, [&game] { game.Frame(); });
    if (!ui.Click("MenuCanvas/TapToPlay/TapToPlayButton")) return false;
    game.runtime->Get<platform::Input>().SetPointer(true, platform::Vector2(kScreenWidth / 2.0f, kScreenHeight / 2.0f));
    for (int i = 0; i < 150; ++i) game.Frame();
  }
  return true;
}

// A headless GL context with the screen up in `game`; null, and the bench skipped saying why,
// when either cannot be had.
inline std::unique_ptr<render::HeadlessRenderer> OpenScreen(benchmark::State& state, HeadlessGame& game,
                                                            Screen screen) {
  std::string why;
  auto headless = render::HeadlessRenderer::Create(why);
  if (!headless) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  if (!PrepareScreen(game, screen)) {
    state.SkipWithError("the gameplay scene did not open");
    return nullptr;
  }
  return headless;
}

}  // namespace orvane::bench
