// The level tool's race: one shipped level replayed from its stored proof, set-up included, as
// `orvane-levels verify` runs it. The counter is simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AssetLocator.h"
#include "levels/LevelProof.h"
#include "levels/RaceSession.h"
#include "platform/core/Time.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;

fs::path AssetsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  app::AssetLocator::Inputs inputs = app::AssetLocator::Inputs::FromProcess(ec ? "" : exe.c_str());
  return app::AssetLocator::Find(inputs).value_or(fs::path("assets"));
}

constexpr double kGoalSimulatedPerWall = 3000.0;

void BM_LevelToolRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const fs::path assets = AssetsDir();
  auto proof = levels::LevelProof::Parse(levels::ReadText(levels::LevelProof::ProofFile(assets / "Levels", level)));
  if (!proof.ok()) {
    state.SkipWithError(("no proof for level " + std::to_string(level) + ": " + proof.error).c_str());
    return;
  }
  levels::RaceSetup setup;
  setup.CarId = proof.value.CarId;
  setup.Start = levels::StartMode::Frozen;
  setup.MaxSteps = std::max(6000, proof.value.FinishStep + 500);
  double simulated = 0;
  bool finished = true;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    const levels::RaceResult r = levels::RaceSession::RunLevel(assets, level, levels::RaceSession::Replay(proof.value.Trace), setup);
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
