// The level tool's race: one shipped level replayed from its stored proof, set-up included, as
// `orvane-levels verify` runs it. The counter is simulated seconds per wall-clock second; the
// engine-share run also says how much of the wall time the physics engine's own step takes, and
// so how fast the race could be with nothing else left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchLevels.h"
#include "levels/LevelProof.h"
#include "levels/RaceSession.h"
#include "platform/core/Time.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

constexpr double kGoalSimulatedPerWall = 3000.0;

// Races the level's proof over and over; with timeEngine, also the wall time spent inside the
// physics engine's own step, which no change of ours can make shorter.
void RaceLevel(benchmark::State& state, bool timeEngine) {
  const int level = static_cast<int>(state.range(0));
  const fs::path assets = bench::AssetsDir();
  std::optional<bench::ProofRace> race = bench::LoadProofRace(state, assets, level, levels::StartMode::Frozen);
  if (!race) return;
  levels::RaceSetup& setup = race->setup;
  setup.TimeEngineStep = timeEngine;
  double simulated = 0;
  double engine = 0;
  bool finished = true;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    const levels::RaceResult r = levels::RaceSession::RunLevel(assets, level, levels::RaceSession::Replay(race->proof.Trace), setup);
    finished = finished && r.Finished();
    simulated += setup.MenuSeconds + r.Steps * platform::Time::DefaultFixedDeltaTime;
    engine += r.EngineSeconds;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (!finished) state.SkipWithError("the proof no longer finishes");
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  if (timeEngine) {
    state.counters["engine_share"] = wall > 0 ? engine / wall : 0;
    // The most the race could reach with everything around the engine's step gone.
    state.counters["engine_only_sim_s_per_wall_s"] = engine > 0 ? simulated / engine : 0;
  } else {
    state.counters["goal"] = kGoalSimulatedPerWall;
  }
}

void BM_LevelToolRace(benchmark::State& state) { RaceLevel(state, false); }
BENCHMARK(BM_LevelToolRace)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->Unit(benchmark::kMillisecond);

// The same race with the engine's step timed: what share of it is the engine's own work.
void BM_LevelToolRaceEngineShare(benchmark::State& state) { RaceLevel(state, true); }
BENCHMARK(BM_LevelToolRaceEngineShare)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->Unit(benchmark::kMillisecond);

}  // namespace
