/*
 * Every kind of draw is built on Next, which advances the state by a fixed step and scrambles a
 * copy of it. Results therefore depend on the order and number of draws made before.
 */
#include "DesignRandom.h"

namespace orvane::levels {

std::uint64_t DesignRandom::Next() {
  std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so 1 is never reached.
double DesignRandom::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

float DesignRandom::Range(float min, float max) {
  return min + static_cast<float>(Unit() * static_cast<double>(max - min));
}

int DesignRandom::Int(int min, int max) {
  // An empty or single-value range uses up no draw, so later numbers do not shift.
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(max - min) + 1;
  return min + static_cast<int>(Next() % span);
}

std::uint64_t DesignRandom::LevelSeed(std::uint64_t seed, int level) {
  DesignRandom mix(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(level)));
  return mix.Next();
}

}  // namespace orvane::levels
