#pragma once

#include <cstdint>

namespace orvane::platform {

// The game's xorshift-128 generator. One instance lives on the runtime and is shared by
// every caller that wants "the" random sequence (tween shakes included), so a seed
// reproduces a whole session. Not thread-safe; main thread only.
class RandomGenerator {
 public:
  struct State {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  // Seeded from OS entropy.
  RandomGenerator();
  explicit RandomGenerator(int32_t seed);

  void InitState(int32_t seed);
  State GetState() const { return _state; }
  void SetState(const State& state);

  // Raw 32-bit draw; every other draw consumes exactly one of these.
  uint32_t Next();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform in [min, max) for min < max; in (max, min] for min > max; min itself (no draw)
  // when they are equal.
  int32_t Range(int32_t min, int32_t max);
  // Uniform between the two bounds, both included, whichever order they come in.
  float Range(float min, float max);

 private:
  // How a unit draw t maps onto [min, max]; kept in one place because sources disagree on
  // which end t = 0 lands.
  static float MapUnit(float t, float min, float max);

  State _state;
};

}  // namespace orvane::platform
