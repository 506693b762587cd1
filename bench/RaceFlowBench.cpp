#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "HeadlessGame.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "race/GameplayController.h"
#include "ui/menus/EndGamePage.h"

namespace {

using namespace orvane;
using namespace orvane::bench;

// A full level from tap-to-play to the end page; the counter is simulated seconds per second of
// wall-clock time (above 1 the game runs faster than real time).
void BM_RaceFlow_FullLevel(benchmark::State& state) {
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame game;
    if (!game.BootToMenu()) {
      state.SkipWithError("the gameplay scene did not open");
      break;
    }
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    simulated += game.PlayLevel();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    game.LeaveEndPage();
    state.ResumeTiming();
  }
  state.counters["sim_seconds_per_second"] = wall > 0 ? simulated / wall : 0.0;
  state.counters["level_sim_seconds"] = state.iterations() > 0 ? simulated / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RaceFlow_FullLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// One simulated frame of a race at 1080 x 2340 (the drawing is the front end's, not measured
// here), with the car held down on the track; a finished race goes back to the menu and starts again.
void BM_RaceFlow_RaceFrame1080x2340(benchmark::State& state) {
  HeadlessGame game;
  if (!game.BootToMenu()) {
    state.SkipWithError("the gameplay scene did not open");
    return;
  }
  auto& input = game.runtime->Get<platform::Input>();
  const platform::Vector2 centre(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
  auto startRace = [&] {
    GameplayController* flow = game.Flow();
    flow->OnTapToPlayClicked();
    input.SetPointer(true, centre);
  };
  startRace();
  double raceSeconds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    game.Frame();
    raceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    GameplayController* flow = game.Flow();
    if (flow->EndGamePage->IsOpen()) {
      input.SetPointer(false, centre);
      game.LeaveEndPage();
      startRace();
    }
    state.ResumeTiming();
  }
  // The same number of frames of a bare runtime, for the ratio.
  platform::Runtime bare;
  bare.log().SetSink([](platform::LogLevel, std::string_view) {});
  const auto begin = std::chrono::steady_clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    bare.Frame(kFrame);
    bare.EndFrame();
  }
  const double bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  state.counters["x_empty_frame"] = bareSeconds > 0 ? raceSeconds / bareSeconds : 0.0;
  state.counters["frames_per_second"] = raceSeconds > 0 ? static_cast<double>(state.iterations()) / raceSeconds : 0.0;
}
BENCHMARK(BM_RaceFlow_RaceFrame1080x2340)->Unit(benchmark::kMicrosecond);

// The bare baseline: one frame of a runtime with an empty scene.
void BM_RaceFlow_EmptyFrameBaseline(benchmark::State& state) {
  platform::Runtime runtime;
  runtime.log().SetSink([](platform::LogLevel, std::string_view) {});
  runtime.Get<platform::Input>().SetWindowSize(kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    runtime.Frame(kFrame);
    runtime.EndFrame();
  }
}
BENCHMARK(BM_RaceFlow_EmptyFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
