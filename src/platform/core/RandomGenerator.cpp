#include "platform/core/RandomGenerator.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace orvane::platform {

namespace {

constexpr uint32_t kSeedMultiplier = 1812433253u;

uint32_t EntropyWord() {
  try {
    std::random_device device;
    return device();
  } catch (...) {
    // No entropy source: the clock is still different on every start.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
  }
}

}  // namespace

RandomGenerator::RandomGenerator() { InitState(static_cast<int32_t>(EntropyWord())); }

RandomGenerator::RandomGenerator(int32_t seed) { InitState(seed); }

void RandomGenerator::InitState(int32_t seed) {
  _state.s0 = static_cast<uint32_t>(seed);
  _state.s1 = _state.s0 * kSeedMultiplier + 1u;
  _state.s2 = _state.s1 * kSeedMultiplier + 1u;
  _state.s3 = _state.s2 * kSeedMultiplier + 1u;
}

void RandomGenerator::SetState(const State& state) {
  _state = state;
  // An all-zero xorshift state only ever yields zeros.
  if (_state == State{}) {
    InitState(0);
  }
}

uint32_t RandomGenerator::Next() {
  const uint32_t t = _state.s0 ^ (_state.s0 << 11);
  _state.s0 = _state.s1;
  _state.s1 = _state.s2;
  _state.s2 = _state.s3;
  _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
  return _state.s3;
}

float RandomGenerator::Value() {
  return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

int32_t RandomGenerator::Range(int32_t min, int32_t max) {
  // Unsigned wrap-around arithmetic keeps spans up to 2^32 - 1 exact.
  const uint32_t umin = static_cast<uint32_t>(min);
  const uint32_t umax = static_cast<uint32_t>(max);
  if (min < max) {
    return static_cast<int32_t>(umin + Next() % (umax - umin));
  }
  if (min > max) {
    return static_cast<int32_t>(umin - Next() % (umin - umax));
  }
  return min;
}

float RandomGenerator::Range(float min, float max) {
  const float value = MapUnit(Value(), min, max);
  // Rounding in the blend can step one ulp past a bound; the bounds are a promise.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

float RandomGenerator::MapUnit(float t, float min, float max) {
  // t = 1 gives min, t = 0 gives max (the measured behaviour). The other reading would be
  // (1 - t) * min + t * max.
  return t * min + (1.0f - t) * max;
}

}  // namespace orvane::platform
