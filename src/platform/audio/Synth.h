#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::platform {

class IAudioDevice;

// Building blocks for the game's procedural sounds: seeded noise, shaped envelopes, filters and a
// mono buffer that notes are mixed into. Everything is deterministic for a given seed.
namespace synth {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;

// xorshift32: the same sequence on every machine.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
  std::uint32_t NextU32();
  // Uniform in [-1, 1).
  float Bipolar();
  // Uniform in [lo, hi).
  float Range(float lo, float hi);

 private:
  std::uint32_t _state;
};

// One-pole low-pass; coefficient from a cut-off in Hz.
class OnePole {
 public:
  void SetCutoff(double hz);
  float LowPass(float x);
  float HighPass(float x) { return x - LowPass(x); }

 private:
  double _a = 1.0;
  double _y = 0.0;
};

// Chamberlin state-variable filter, stable up to about a sixth of the sample rate.
class StateVariable {
 public:
  void Set(double hz, double q);
  float LowPass(float x);
  float BandPass(float x);
  float HighPass(float x);

 private:
  void Tick(float x);
  double _f = 0.1;
  double _q = 1.0;
  double _low = 0.0;
  double _band = 0.0;
  double _high = 0.0;
};

// Attack (raised cosine) then exponential decay; exactly 0 at t <= 0 and from length on, with a
// short cosine release before length so nothing is cut off mid-wave.
double Envelope(double t, double attack, double decay, double length, double release = 0.01);

// Seconds to samples.
inline int Samples(double seconds) { return static_cast<int>(seconds * SampleRate + 0.5); }

// A mono buffer notes are mixed into.
class Buffer {
 public:
  explicit Buffer(double seconds) : _data(static_cast<std::size_t>(Samples(seconds)), 0.0f) {}
  int Size() const { return static_cast<int>(_data.size()); }
  double Seconds() const { return static_cast<double>(_data.size()) / SampleRate; }
  float& operator[](int i) { return _data[static_cast<std::size_t>(i)]; }
  float operator[](int i) const { return _data[static_cast<std::size_t>(i)]; }
  // Adds v at sample i; with wrap, past the end continues at the start (for seamless loops).
  void Add(int i, float v, bool wrap = false);
  std::vector<float> Take() { return std::move(_data); }
  const std::vector<float>& Data() const { return _data; }

  // A sine partial family: frequency ratios with amplitudes and decays, under one envelope.
  struct Partial {
    double ratio;
    double amplitude;
    double decay;  // seconds to fall by e
  };
  void Bell(double start, double hz, double gain, double length, const std::vector<Partial>& partials,
            double attack = 0.002, bool wrap = false, double release = 0.02);
  // A glide from hz0 to hz1 (exponential), under the envelope.
  void Glide(double start, double hz0, double hz1, double gain, double length, double attack, double decay,
             int harmonics = 1, bool wrap = false);
  // Band-limited noise under the envelope; cut-offs glide from start to end.
  void Noise(Rng& rng, double start, double gain, double length, double attack, double decay, double lowHz0,
             double lowHz1, double highHz = 0.0, bool wrap = false);

  // Removes any DC offset, fades the ends of a one-shot so it starts and stops at silence (a loop
  // keeps its seam), and scales so that the peak is peak.
  void Finish(float peak, bool loop = false);

 private:
  std::vector<float> _data;
};

// A clip made by code. Its length is known without rendering it, so a device that plays nothing
// can be given a silent clip of the right length for free.
struct Recipe {
  const char* id;
  double seconds;
  bool loop;
  float peak;
  void (*render)(Buffer&);
};

std::vector<float> Render(const Recipe& recipe);

// 16-bit mono PCM WAV, for listening to and measuring the clips. Empty on success, else why not.
std::string WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

// Renders every recipe once per process and keeps the samples.
class Bank {
 public:
  explicit Bank(std::vector<Recipe> recipes) : _recipes(std::move(recipes)) {}
  const std::vector<Recipe>& Recipes() const { return _recipes; }
  // Empty for an unknown id. The first call renders them all.
  const std::vector<float>& Samples(const std::string& id) const;
  // Adds each clip the device does not have yet; a device that plays nothing gets silence of
  // the same length, and nothing is rendered for it.
  void Register(IAudioDevice& device) const;

 private:
  std::vector<Recipe> _recipes;
  mutable std::once_flag _once;
  mutable std::map<std::string, std::vector<float>> _samples;
};

}  // namespace synth

}  // namespace orvane::platform
