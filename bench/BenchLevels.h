#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/AssetLocator.h"
#include "levels/LevelProof.h"
#include "levels/RaceSession.h"

namespace orvane::bench {

// The shipped assets, found as the game finds them from its own executable.
inline std::filesystem::path AssetsDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  app::AssetLocator::Inputs inputs = app::AssetLocator::Inputs::FromProcess(ec ? "" : exe.c_str());
  return app::AssetLocator::Find(inputs).value_or(std::filesystem::path("assets"));
}

// A level's stored proof with the level tool's set-up for replaying it from `start`; none, and
// the bench skipped naming the level, when the proof cannot be read.
struct ProofRace {
  levels::LevelProof proof;
  levels::RaceSetup setup;
};

inline std::optional<ProofRace> LoadProofRace(benchmark::State& state, const std::filesystem::path& assets, int level,
                                              levels::StartMode start) {
  auto proof = levels::LevelProof::Parse(levels::ReadText(levels::LevelProof::ProofFile(assets / "Levels", level)));
  if (!proof.ok()) {
    state.SkipWithError(("no proof for level " + std::to_string(level) + ": " + proof.error).c_str());
    return std::nullopt;
  }
  ProofRace race{std::move(proof.value), {}};
  race.setup.CarId = race.proof.CarId;
  race.setup.Start = start;
  race.setup.MaxSteps = std::max(6000, race.proof.FinishStep + 500);
  return race;
}

}  // namespace orvane::bench
