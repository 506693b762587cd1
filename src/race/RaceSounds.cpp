#include "race/RaceSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/device/IAudioDevice.h"

namespace orvane {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Small deterministic noise so the clips are the same on every run.
class Noise {
 public:
  float Next() {
    _state = _state * 1664525u + 1013904223u;
    return static_cast<float>((_state >> 8) & 0xFFFF) / 32767.5f - 1.0f;
  }

 private:
  std::uint32_t _state = 0x2545F491u;
};

std::vector<float> EngineLoop() {
  // Whole cycles of every partial, so the loop has no seam.
  const int n = RaceSounds::SampleRate;  // one second
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    double v = 0.5 * std::sin(2 * Pi * 55 * t) + 0.25 * std::sin(2 * Pi * 110 * t) + 0.12 * std::sin(2 * Pi * 165 * t);
    v *= 0.8 + 0.2 * std::sin(2 * Pi * 11 * t);  // the cylinders' throb
    out[static_cast<std::size_t>(i)] = static_cast<float>(0.6 * v);
  }
  return out;
}

std::vector<float> Whoosh() {
  const int n = RaceSounds::SampleRate * 6 / 10;
  std::vector<float> out(static_cast<std::size_t>(n));
  Noise noise;
  double low = 0;
  for (int i = 0; i < n; ++i) {
    const double p = static_cast<double>(i) / n;
    const double cutoff = 0.05 + 0.4 * p;  // opens up as it passes
    low += cutoff * (noise.Next() - low);
    const double envelope = std::sin(Pi * p);
    out[static_cast<std::size_t>(i)] = static_cast<float>(0.8 * low * envelope);
  }
  return out;
}

std::vector<float> Explosion() {
  const int n = RaceSounds::SampleRate * 12 / 10;
  std::vector<float> out(static_cast<std::size_t>(n));
  Noise noise;
  double low = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RaceSounds::SampleRate;
    low += 0.08 * (noise.Next() - low);
    const double boom = std::sin(2 * Pi * (60 - 20 * t) * t);
    const double envelope = std::exp(-3.5 * t);
    out[static_cast<std::size_t>(i)] = static_cast<float>(envelope * (0.7 * low * 3 + 0.4 * boom) * 0.8);
  }
  return out;
}

std::vector<float> Chime() {
  const int n = RaceSounds::SampleRate / 2;
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / RaceSounds::SampleRate;
    const double first = t < 0.12 ? std::sin(2 * Pi * 880 * t) : 0.0;
    const double second = t >= 0.12 ? std::sin(2 * Pi * 1318.5 * t) * std::exp(-6 * (t - 0.12)) : 0.0;
    out[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * (first + second));
  }
  return out;
}

}  // namespace

void RaceSounds::EnsureClips(platform::IAudioDevice& device) {
  if (!device.HasClip(Engine)) device.AddClip(Engine, EngineLoop(), SampleRate);
  if (!device.HasClip(SpeedUp)) device.AddClip(SpeedUp, Whoosh(), SampleRate);
  if (!device.HasClip(Explode)) device.AddClip(Explode, Explosion(), SampleRate);
  if (!device.HasClip(Checkpoint)) device.AddClip(Checkpoint, Chime(), SampleRate);
}

}  // namespace orvane
