#pragma once

#include <cstdint>

namespace orvane::levels {

// The level designs' own random numbers (SplitMix64): the same seed gives the same numbers on
// every machine and standard library, so the same seed gives the same level files.
class DesignRandom {
 public:
  explicit DesignRandom(std::uint64_t seed) : _state(seed) {}

  std::uint64_t Next();
  // In [0, 1).
  double Unit();
  // In [min, max).
  float Range(float min, float max);
  // In [min, max], both included.
  int Int(int min, int max);
  bool Chance(double probability) { return Unit() < probability; }

  // A stream of its own for each level, so changing one level's design leaves the others alone.
  static std::uint64_t LevelSeed(std::uint64_t seed, int level);

 private:
  std::uint64_t _state;
};

}  // namespace orvane::levels
