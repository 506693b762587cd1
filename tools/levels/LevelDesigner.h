#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
};

// The numbered levels from a seed: the same seed gives the same tracks. Difficulty rises with
// the number: the first levels teach holding, releasing and a first jump; later ones mix ramps
// that invite flips, gaps over spikes, hills, accelerator pads, obstacles, moving and rotating
// platforms, crates, coins along the jump arcs and now and then a key, and every level ends with
// a glass wall before the finish. Track length follows the target time.
class LevelDesigner {
 public:
  static constexpr std::uint64_t DefaultSeed = 0x0DA7E5EEDull;
  static constexpr int LevelCount = 122;

  explicit LevelDesigner(std::uint64_t seed = DefaultSeed) : _seed(seed) {}

  // The level's design; variant (when given) picks another draw of the same level, for the
  // rare draw the weakest car cannot finish. The shipped draws are listed in the designer.
  LevelDesign Design(int level, int variant = -1) const;
  static int ShippedVariant(int level);
  // Roughly 15 s for level 1 to 60 s for the last one.
  static float TargetSeconds(int level);

 private:
  std::uint64_t _seed;
};

}  // namespace orvane::levels
