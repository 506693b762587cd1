#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SetPiece.h"
#include "race/LevelDocument.h"

namespace orvane::levels {

// What a design put into a level, for the tool's reports and checks.
struct DesignNotes {
  std::vector<std::string> Features;  // in track order
  int FlipSpots = 0;                  // jumps with air time for a full flip
  float Length = 0;                   // start to finish line, metres
  float TargetSeconds = 0;            // the intended race time at a good pace
};

struct LevelDesign {
  LevelDocument Document;
  DesignNotes Notes;
  LevelPlan Plan;
};

// The numbered levels from a seed: the same seed gives the same tracks. Levels 1 to 17 teach one
// set piece each, on its own; from 18 on each level combines named set pieces, with every
// mechanic due every few levels, and as many timed pieces, drawn as tight, as its target
// tolerance asks. No level repeats the run of set pieces or the finish stretch of
// the one before. Track length follows the target time.
class LevelDesigner {
 public:
  static constexpr std::uint64_t DefaultSeed = 0x0DA7E5EEDull;
  static constexpr int LevelCount = 122;

  explicit LevelDesigner(std::uint64_t seed = DefaultSeed) : _seed(seed) {}

  // The level's design; variant (when given) picks another draw of the same level, for the
  // rare draw the weakest car cannot finish. The shipped draws are listed in the designer.
  LevelDesign Design(int level, int variant = -1) const;
  static int ShippedVariant(int level);
  // The set pieces of a level and their order.
  LevelPlan Plan(int level, int variant = -1) const;
  // 22 s for level 1 to 43.5 s for the last one.
  static float TargetSeconds(int level);
  // The difficulty a level aims at: the share of perturbed replays of its proof that finish
  // (the level tool's `tolerance`), falling steadily from 98 % to under 60 % with a breather
  // every fifth level. The design picks its pieces and their hardness to meet it.
  static float TargetTolerance(int level);

 private:
  std::uint64_t _seed;
};

}  // namespace orvane::levels
