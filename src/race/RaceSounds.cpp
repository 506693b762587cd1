#include "race/RaceSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/device/IAudioDevice.h"
#include "platform/audio/Synth.h"

namespace orvane {

using namespace platform::synth;

namespace {

constexpr double EngineLoopSeconds = 8.0;

// A four-cylinder idle-to-cruise drone. Its speed wanders a little so it never sounds like a
// test tone; every partial and the wander complete whole cycles in the loop, and the breath
// noise is folded over the seam, so the loop point cannot be heard.
void RenderEngine(Buffer& b) {
  const double f0 = 45.0;  // x 8 s = 360 whole cycles
  const double wander = 0.03;
  const double loop = EngineLoopSeconds;
  const int n = b.Size();
  std::array<double, 16> Weights{};
  for (int h = 1; h <= 16; ++h) {
    Weights[static_cast<std::size_t>(h - 1)] = (h % 2 == 0 ? 1.6 : 1.0) / h * std::exp(-h / 9.0);
  }
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const double phase =
        2.0 * Pi * f0 * t - f0 * wander * loop / 2.0 * std::cos(2.0 * Pi * 2.0 * t / loop);
    // sin(h x phase) from powers of one phasor: one sin and cos per sample, not sixteen.
    const double c = std::cos(phase);
    const double s = std::sin(phase);
    double re = c;
    double im = s;
    double v = 0.0;
    for (int h = 1; h <= 16; ++h) {
      v += Weights[static_cast<std::size_t>(h - 1)] * im;
      const double next = re * c - im * s;
      im = re * s + im * c;
      re = next;
    }
    const double throb = 0.85 + 0.15 * std::sin(phase / 2.0);
    b[i] += static_cast<float>(0.5 * v * throb);
  }
  // Intake breath: noise pulsing with the firing, faded in and out across the wrap.
  Rng rng(71);
  OnePole low;
  low.SetCutoff(900);
  const double fold = 0.25;
  const int count = Samples(loop + fold);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const double phase = 2.0 * Pi * f0 * t - f0 * wander * loop / 2.0 * std::cos(2.0 * Pi * 2.0 * t / loop);
    double edge = 1.0;
    if (t < fold) edge = std::sin(0.5 * Pi * t / fold);
    if (t > loop) edge = std::cos(0.5 * Pi * (t - loop) / fold);
    const double pulse = 0.5 + 0.5 * std::sin(phase * 2.0);
    b.Add(i, static_cast<float>(0.35 * edge * pulse * low.LowPass(rng.Bipolar())), true);
  }
}

// The accelerator: a turbo whoosh sweeping up with a rising growl.
void RenderSpeedUp(Buffer& b) {
  Rng rng(73);
  b.Noise(rng, 0.0, 0.9, 0.85, 0.06, 0.35, 700, 6500, 400);
  b.Glide(0.0, 180, 620, 0.45, 0.7, 0.02, 0.3, 5);
  b.Glide(0.05, 900, 2400, 0.08, 0.5, 0.05, 0.2);
}

// The car blowing up: a thump, a tearing blast and metal bits landing.
void RenderExplode(Buffer& b) {
  Rng rng(79);
  b.Glide(0.0, 110, 34, 1.0, 1.2, 0.002, 0.3, 2);
  b.Noise(rng, 0.0, 1.3, 1.3, 0.001, 0.2, 5500, 180);
  b.Noise(rng, 0.02, 0.9, 1.45, 0.02, 0.5, 260, 90);
  const std::vector<Buffer::Partial> metal{{1.0, 1.0, 0.05}, {2.76, 0.6, 0.03}, {5.4, 0.3, 0.02}};
  for (int i = 0; i < 10; ++i) {
    const double t = 0.35 + rng.Range(0.0f, 0.9f);
    b.Bell(t, rng.Range(700.0f, 1900.0f), 0.12 * std::exp(-(t - 0.35) / 0.5), 0.15, metal, 0.001);
  }
}

// Crossing the finish: two bright chime notes and a sparkle.
void RenderCheckpoint(Buffer& b) {
  const std::vector<Buffer::Partial> chime{{1.0, 1.0, 0.35}, {2.0, 0.3, 0.15}, {3.0, 0.12, 0.08}, {5.04, 0.05, 0.04}};
  b.Bell(0.0, 783.99, 0.6, 0.3, chime, 0.002);
  b.Bell(0.11, 1046.5, 0.75, b.Seconds() - 0.11, chime, 0.002);
  b.Bell(0.2, 2093.0, 0.15, 0.5, chime, 0.002);
}

}  // namespace

const platform::synth::Bank& RaceSounds::Clips() {
  // The engine runs under everything for the whole race, so it peaks lowest.
  static const platform::synth::Bank bank({
      {Engine, EngineLoopSeconds, true, 0.24f, RenderEngine},
      {SpeedUp, 0.9, false, 0.75f, RenderSpeedUp},
      {Explode, 1.5, false, 0.9f, RenderExplode},
      {Checkpoint, 0.9, false, 0.7f, RenderCheckpoint},
  });
  return bank;
}

void RaceSounds::EnsureClips(platform::IAudioDevice& device) { Clips().Register(device); }

}  // namespace orvane
