#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "HeadlessGame.h"
#include "levels/LevelProof.h"
#include "levels/RaceSession.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "race/GameplayController.h"
#include "ui/menus/EndGamePage.h"

namespace {

using namespace orvane;
using namespace orvane::bench;

constexpr double kGoalSimulatedPerWall = 1000.0;
constexpr double kGoalTimesToolReplay = 3.0;

// A whole level as the game's headless autoplay plays it: the menu, the race by the level's
// stored proof, the end page, back on the menu. The counter is simulated seconds per second of
// wall-clock time; x_tool_replay is the wall time per simulated second against the level tool's
// bare replay of the same proof in the same run (menus, end page and UI are the difference).
void BM_RaceFlow_FullLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const fs::path assets = AssetsDir();
  // The game's first race of a run lets the car settle on the menu.
  std::optional<ProofRace> race = LoadProofRace(state, assets, level, levels::StartMode::Settled);
  if (!race) return;
  const levels::RaceSetup& setup = race->setup;
  using Clock = std::chrono::steady_clock;
  double gameSimulated = 0;
  double gameWall = 0;
  double toolSimulated = 0;
  double toolWall = 0;
  bool won = true;
  for (auto _ : state) {
    state.PauseTiming();
    {
      HeadlessGame game;
      if (!game.BootToMenu(level)) {
        state.SkipWithError("the gameplay scene did not open");
        break;
      }
      state.ResumeTiming();
      const double start = game.Now();
      const auto begin = Clock::now();
      won = game.AutoplayRace() && won;
      gameWall += std::chrono::duration<double>(Clock::now() - begin).count();
      gameSimulated += game.Now() - start;
      state.PauseTiming();
    }
    const auto begin = Clock::now();
    const levels::RaceResult r = levels::RaceSession::RunLevel(assets, level, levels::RaceSession::Replay(race->proof.Trace), setup);
    toolWall += std::chrono::duration<double>(Clock::now() - begin).count();
    toolSimulated += setup.MenuSeconds + r.Steps * platform::Time::DefaultFixedDeltaTime;
    state.ResumeTiming();
  }
  if (!won) state.SkipWithError("the bot did not win the level with its proof");
  const double gamePerWall = gameWall > 0 ? gameSimulated / gameWall : 0.0;
  const double toolPerWall = toolWall > 0 ? toolSimulated / toolWall : 0.0;
  state.counters["sim_s_per_wall_s"] = gamePerWall;
  state.counters["goal_sim_s_per_wall_s"] = kGoalSimulatedPerWall;
  state.counters["level_sim_s"] = state.iterations() > 0 ? gameSimulated / static_cast<double>(state.iterations()) : 0.0;
  state.counters["x_tool_replay"] = gamePerWall > 0 ? toolPerWall / gamePerWall : 0.0;
  state.counters["goal_x_tool_replay"] = kGoalTimesToolReplay;
}
BENCHMARK(BM_RaceFlow_FullLevel)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->Unit(benchmark::kMillisecond)->Iterations(3);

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
