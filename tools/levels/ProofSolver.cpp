/*
 * Searches for a tap sequence that finishes a level, by racing the drive policy with a growing
 * list of forced holds and lifts. Each round proposes one more override near where a race failed,
 * runs it, and keeps the furthest distinct results as the next beam. A finish counts only if its
 * recorded inputs also finish from a settled start. The best finishers are then compared by how
 * well they survive shifted timings, and the winner's overrides are nudged to survive more. All
 * races add to one shared counter.
 */
#include "ProofSolver.h"

#include <algorithm>

#include "DesignRandom.h"

namespace orvane::levels {

namespace {

// A press still down when the race ends is let go at the finish (or a human gap after it began).
InputTrace Closed(InputTrace trace, int finishStep) {
  auto& presses = trace.Presses();
  // A release up to 1000 steps past the finish is kept. With a finish at 900, an Up of 1500 stays,
  // while 1901 is pulled back to 900, or later if the press began too near the finish.
  if (!presses.empty() && presses.back().Up > finishStep + 1000) {
    presses.back().Up = std::max(finishStep, presses.back().Down + InputTrace::MinGapSteps);
  }
  return trace;
}

}  // namespace

ProofSolver::ProofSolver(std::filesystem::path assetsDir, int level, Options options)
    : _assets(std::move(assetsDir)), _level(level), _options(options) {}

// Finishes outrank failures, and quicker ones score higher: 2000 steps gives 998000, while a
// failed race scores just the distance reached.
double ProofSolver::Score(const RaceResult& r) {
  if (r.Finished()) return 1e6 - r.Steps;
  return r.MaxX;
}

ProofSolver::Node ProofSolver::Evaluate(const std::vector<Override>& overrides) {
  ++_races;
  RaceSetup setup;
  setup.CarId = _options.CarId;
  setup.MaxSteps = _options.MaxSteps;
  // Proposals reads the recorded states to tell ground from air, so the path is needed here.
  setup.RecordPath = true;
  Node node;
  node.overrides = overrides;
  node.result = RaceSession::RunLevel(_assets, _level, DrivePolicy(overrides).AsController(), setup);
  node.score = Score(node.result);
  return node;
}

std::vector<Override> ProofSolver::Proposals(const Node& node) const {
  std::vector<Override> out;
  const auto& states = node.result.States;
  const int fail = node.result.Steps;
  auto airborne = [&](int step) {
    // Steps outside the recorded path count as not airborne.
    return step >= 0 && step < static_cast<int>(states.size()) && states[static_cast<std::size_t>(step)].Contacts == 0;
  };
  // Coast for a while before the failure: slower, later, lower.
  for (int from = std::max(1, fail - 260); from < fail - 8; from += 6) {
    if (airborne(from)) continue;
    for (int length : {10, 16, 25, 35, 45, 60, 80, 100}) out.push_back({from, from + length, false});
  }
  // Most failures want the car slower somewhat before them: try those first.
  std::stable_sort(out.begin(), out.end(), [fail](const Override& a, const Override& b) {
    return std::abs(fail - a.From - 90) < std::abs(fail - b.From - 90);
  });
  // Keep the finger down in the air: spin.
  for (int from = std::max(1, fail - 160); from < fail; from += 4) {
    // Looking 3 steps ahead lets a hold begin just before take-off.
    if (!airborne(from) && !airborne(from + 3)) continue;
    for (int length : {10, 18, 26, 34, 42, 50, 60}) out.push_back({from, from + length, true});
  }
  return out;
}

SolveResult ProofSolver::Solve() {
  SolveResult out;
  std::vector<Node> finishers;
  // A race that finishes only counts when the proof also finishes from a settled start; when
  // that one fails, the search goes on from where it failed.
  auto settle = [&](Node& node) {
    if (!node.result.Finished()) return;
    const InputTrace trace = Closed(node.result.Trace, node.result.Steps);
    if (trace.CheckPlayable().empty()) {
      RaceSetup setup;
      setup.CarId = _options.CarId;
      setup.Start = StartMode::Settled;
      setup.MaxSteps = _options.MaxSteps;
      setup.RecordPath = true;
      ++_races;
      RaceResult settled = RaceSession::RunLevel(_assets, _level, RaceSession::Replay(trace), setup);
      if (settled.Finished()) {
        if (finishers.size() < 8) finishers.push_back(node);
        return;
      }
      node.result = std::move(settled);
    }
    node.score = std::min<double>(node.result.MaxX, node.score);
  };
  Node root = Evaluate({});
  settle(root);
  std::vector<Node> beam{root};
  float bestX = root.result.MaxX;
  Node best = root;
  // Finishers are checked only between rounds, so a round that finds one still tries its remaining
  // proposals and can gather several to choose from. Each round adds one override to a node's
  // list.
  for (int depth = 0; finishers.empty() && depth < _options.MaxDepth; ++depth) {
    std::vector<Node> children;
    for (const Node& node : beam) {
      int good = 0;
      for (const Override& o : Proposals(node)) {
        // This leaves only the current node's proposals; the next beam node starts its own count
        // of good children.
        if (_races >= _options.MaxRaces || good >= _options.EnoughGoodChildren) break;
        std::vector<Override> overrides = node.overrides;
        overrides.push_back(o);
        Node child = Evaluate(overrides);
        settle(child);
        // The furthest node is kept for the failure message alone and does not steer the search.
        if (child.result.MaxX > bestX) {
          bestX = child.result.MaxX;
          best = child;
        }
        // From a parent scoring 120, a child at 125 is kept but not counted as good, while one at
        // 131 is both. Finished children never enter the beam.
        if (child.score > node.score + 10.0) ++good;
        if (child.score > node.score + 0.5 && !child.result.Finished()) children.push_back(std::move(child));
      }
    }
    if (children.empty()) break;
    std::stable_sort(children.begin(), children.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
    beam.clear();
    for (Node& child : children) {
      // Children ending within 0.5 of an already chosen one are skipped, so the beam is not filled
      // with variants of the same failure. The higher score wins, having been sorted first.
      const bool same = std::any_of(beam.begin(), beam.end(),
                                    [&](const Node& b) { return std::abs(b.result.MaxX - child.result.MaxX) < 0.5f; });
      if (!same && static_cast<int>(beam.size()) < _options.BeamWidth) beam.push_back(std::move(child));
    }
  }
  out.Races = _races;
  out.BestX = bestX;
  if (finishers.empty()) {
    out.Detail = "no trace finished; furthest x " + std::to_string(static_cast<int>(bestX)) + " (" +
                 OutcomeName(best.result.Outcome) + " at step " + std::to_string(best.result.Steps) + " with";
    for (const Override& o : best.overrides) {
      out.Detail += std::string(o.Down ? " --hold " : " --lift ") + std::to_string(o.From) + ":" + std::to_string(o.To);
    }
    out.Detail += ")";
    return out;
  }
  // The most forgiving of the finishers.
  std::stable_sort(finishers.begin(), finishers.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
  std::vector<Override> kept;
  for (std::size_t i = 0; i < finishers.size() && i < 4; ++i) {
    const InputTrace trace = Closed(finishers[i].result.Trace, finishers[i].result.Steps);
    const float tolerance = ProofTolerance(trace);
    if (!out.Solved || tolerance > out.Tolerance) {
      out.Solved = true;
      out.Trace = trace;
      out.FinishStep = finishers[i].result.Steps;
      out.Tolerance = tolerance;
      kept = finishers[i].overrides;
    }
  }
  // Then move each forced stretch's ends a little and keep the moves that forgive more, so the
  // proof sits inside its windows rather than on their edges.
  for (std::size_t i = 0; i < kept.size() && out.Tolerance < 1.0f; ++i) {
    for (int edge = 0; edge < 2; ++edge) {
      for (int delta : {-8, -4, 4, 8}) {
        // Each move starts from the latest kept list, so gains add up: if From 400 improves at
        // 392, the next delta of -4 tries 388.
        std::vector<Override> moved = kept;
        (edge == 0 ? moved[i].From : moved[i].To) += delta;
        if (moved[i].From < 1 || moved[i].To - moved[i].From < InputTrace::MinGapSteps) continue;
        Node node = Evaluate(moved);
        if (!node.result.Finished()) continue;
        const InputTrace trace = Closed(node.result.Trace, node.result.Steps);
        int finishStep = 0;
        // The moved overrides produce a new trace, which must pass both starts again before its
        // tolerance is worth measuring.
        if (!trace.CheckPlayable().empty() || !FinishesBothStarts(trace, &finishStep)) continue;
        const float tolerance = ProofTolerance(trace);
        if (tolerance > out.Tolerance) {
          kept = moved;
          out.Trace = trace;
          out.FinishStep = finishStep;
          out.Tolerance = tolerance;
        }
      }
    }
  }
  // Counted again because the tolerance runs and edge moves added races.
  out.Races = _races;
  return out;
}

// Stops at the first start that fails. The step reported is that of the frozen start, and it is
// meaningful to the caller only when both finish.
bool ProofSolver::FinishesBothStarts(const InputTrace& trace, int* finishStep) const {
  for (StartMode mode : {StartMode::Frozen, StartMode::Settled}) {
    ++_races;
    RaceSetup setup;
    setup.CarId = _options.CarId;
    setup.Start = mode;
    setup.MaxSteps = _options.MaxSteps;
    RaceResult r = RaceSession::RunLevel(_assets, _level, RaceSession::Replay(trace), setup);
    if (!r.Finished()) return false;
    if (mode == StartMode::Frozen && finishStep) *finishStep = r.Steps;
  }
  return true;
}

InputTrace ProofSolver::Perturb(const InputTrace& trace, int spread, unsigned seed) {
  DesignRandom rng(seed);
  std::vector<int> events = trace.Events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] >= (1 << 29)) continue;
    events[i] = std::max(0, events[i] + rng.Int(-spread, spread));
    // Events must stay in strictly rising order: 100 and 103 shifted by +5 and -4 become 105 and
    // 99, and the second is then raised to 106.
    if (i > 0 && events[i] <= events[i - 1]) events[i] = events[i - 1] + 1;
  }
  return InputTrace::FromEvents(events);
}

// Gives the share of shifted replays that finish, so 18 of 20 is 0.9; no runs gives 0 instead of a
// division by zero. Run i has its own seed: seed 1 starts at 7919 and seed 2 at 15838, so their
// runs overlap only beyond 7919 runs.
float ProofSolver::Tolerance(const InputTrace& trace, int runs, int spread, unsigned seed) const {
  if (runs <= 0) return 0;
  int finished = 0;
  RaceSetup setup;
  setup.CarId = _options.CarId;
  setup.MaxSteps = _options.MaxSteps;
  for (int i = 0; i < runs; ++i) {
    const InputTrace moved = Perturb(trace, spread, seed * 7919u + static_cast<unsigned>(i));
    ++_races;
    if (RaceSession::RunLevel(_assets, _level, RaceSession::Replay(moved), setup).Finished()) ++finished;
  }
  return static_cast<float>(finished) / static_cast<float>(runs);
}

}  // namespace orvane::levels
