// The level tool's race: one shipped level replayed from its stored proof, set-up included, as
// `orvane-levels verify` runs it. The counter is simulated seconds per wall-clock second.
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

void BM_LevelToolRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const fs::path assets = bench::AssetsDir();
  std::optional<bench::ProofRace> race = bench::LoadProofRace(state, assets, level, levels::StartMode::Frozen);
  if (!race) return;
  const levels::RaceSetup& setup = race->setup;
  double simulated = 0;
  bool finished = true;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    const levels::RaceResult r = levels::RaceSession::RunLevel(assets, level, levels::RaceSession::Replay(race->proof.Trace), setup);
    finished = finished && r.Finished();
    simulated += setup.MenuSeconds + r.Steps * platform::Time::DefaultFixedDeltaTime;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (!finished) state.SkipWithError("the proof no longer finishes");
  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["goal"] = kGoalSimulatedPerWall;
}
BENCHMARK(BM_LevelToolRace)->Arg(1)->Arg(30)->Arg(60)->Arg(122)->Unit(benchmark::kMillisecond);

}  // namespace
