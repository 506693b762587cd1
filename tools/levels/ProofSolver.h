#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DrivePolicy.h"
#include "InputTrace.h"
#include "RaceSession.h"

namespace orvane::levels {

struct SolveResult {
  bool Solved = false;
  InputTrace Trace;
  int FinishStep = 0;
  float Tolerance = 0;  // share of perturbed replays that finished
  int Races = 0;        // races run by the search
  float BestX = 0;      // furthest a failed search got
  std::string Detail;
};

// The search bot: plays the level through the game's own race with the weakest car. It starts
// from plain driving (hold on the ground, lift in the air) and, where a race ends early, tries
// forcing the finger up for a while before the failure (to arrive slower or later) or down in
// the air (to spin), keeping the few variants that get furthest, until one finishes. Among the
// finishing traces it keeps the one that forgives the most timing error. Every trace it makes
// keeps presses and releases a human gap apart.
class ProofSolver {
 public:
  struct Options {
    int CarId = 0;
    int BeamWidth = 3;
    int MaxDepth = 8;
    int MaxRaces = 4000;
    // A node's expansion stops once this many variants got well past its failure.
    int EnoughGoodChildren = 6;
    int MaxSteps = 6000;
  };

  ProofSolver(std::filesystem::path assetsDir, int level, Options options);
  ProofSolver(std::filesystem::path assetsDir, int level) : ProofSolver(std::move(assetsDir), level, Options{}) {}

  SolveResult Solve();

  // Replays trace in both start modes; true when both finish.
  bool FinishesBothStarts(const InputTrace& trace, int* finishStep = nullptr) const;
  // What a proof's stored Tolerance means, in one place: the share of ToleranceRuns replays, each
  // press and release moved by up to ToleranceSpread steps (draws seeded by the level), that
  // finish. The search ranks its finishers by it and `tolerance` checks stored values against it.
  static constexpr int ToleranceRuns = 20;
  static constexpr int ToleranceSpread = 3;
  static unsigned ToleranceSeed(int level) { return 1000u + static_cast<unsigned>(level); }
  float ProofTolerance(const InputTrace& trace) const {
    return Tolerance(trace, ToleranceRuns, ToleranceSpread, ToleranceSeed(_level));
  }

  // Share of runs, each press and release moved by up to spread steps, that finish.
  float Tolerance(const InputTrace& trace, int runs, int spread, unsigned seed) const;
  // The trace with every event moved by a draw in [-spread, spread], kept in order and at step 0 or later.
  static InputTrace Perturb(const InputTrace& trace, int spread, unsigned seed);

 private:
  struct Node {
    std::vector<Override> overrides;
    RaceResult result;
    double score = 0;
  };
  Node Evaluate(const std::vector<Override>& overrides);
  std::vector<Override> Proposals(const Node& node) const;
  static double Score(const RaceResult& r);

  std::filesystem::path _assets;
  int _level;
  Options _options;
  // Races run, the perturbed and check replays included.
  mutable int _races = 0;
};

}  // namespace orvane::levels
