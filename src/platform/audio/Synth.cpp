/*
 * Makes sound clips from arithmetic: oscillators and filtered noise are added into a Buffer,
 * levelled, and handed on as float samples. Render runs one recipe through its callback, Finish
 * and Take, in that order. Bank renders its recipes together on first demand and registers them
 * with an audio device. The filters and the generator carry state from sample to sample, so the
 * number and order of calls shape the result.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/device/IAudioDevice.h"

namespace orvane::platform::synth {

// The order of the shifts is part of the sequence. A state of 0 would stay 0 for good, which is
// why the constructor replaces a zero seed.
std::uint32_t Rng::NextU32() {
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return _state;
}

// Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^23 gives 0 up to just
// under 2, so the result can be -1 but not 1.
float Rng::Bipolar() { return static_cast<float>(NextU32() >> 8) / 8388608.0f - 1.0f; }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * (Bipolar() * 0.5f + 0.5f); }

// Leaves the running value alone, so the cut-off can change in mid-sound. At 1000 Hz the step is 1
// - exp(-0.1425), about 0.133 of the distance to the input per sample.
void OnePole::SetCutoff(double hz) {
  hz = std::clamp(hz, 1.0, SampleRate * 0.45);
  _a = 1.0 - std::exp(-2.0 * Pi * hz / SampleRate);
}

// Advances the filter by one sample. HighPass calls it too, so an instance should get one call of
// either kind per sample.
float OnePole::LowPass(float x) {
  _y += _a * (x - _y);
  return static_cast<float>(_y);
}

void StateVariable::Set(double hz, double q) {
  // At the upper limit of 7350 Hz the sine is 0.5 and _f is 1. _q holds the damping, the inverse
  // of q, so a larger q rings longer.
  hz = std::clamp(hz, 10.0, SampleRate / 6.0);
  _f = 2.0 * std::sin(Pi * hz / SampleRate);
  _q = 1.0 / std::max(q, 0.5);
}

// The order matters: low takes the previous band, high takes the new low, and band takes the new
// high. Each public output method ticks once, so asking two of them about one sample would advance
// the filter twice.
void StateVariable::Tick(float x) {
  _low += _f * _band;
  _high = x - _low - _q * _band;
  _band += _f * _high;
}

float StateVariable::LowPass(float x) {
  Tick(x);
  return static_cast<float>(_low);
}

float StateVariable::BandPass(float x) {
  Tick(x);
  return static_cast<float>(_band);
}

float StateVariable::HighPass(float x) {
  Tick(x);
  return static_cast<float>(_high);
}

double Envelope(double t, double attack, double decay, double length, double release) {
  if (t <= 0.0 || t >= length) return 0.0;
  double level = 1.0;
  if (attack > 0.0 && t < attack) level = 0.5 - 0.5 * std::cos(Pi * t / attack);
  // Decay counts from the end of the attack. A decay of 0 or less holds the level until the
  // release.
  if (decay > 0.0 && t > attack) level *= std::exp(-(t - attack) / decay);
  const double untilEnd = length - t;
  // The release takes at most the second half of a short sound: a length of 0.01 cuts it to 0.005.
  release = std::min(release, length * 0.5);
  if (release > 0.0 && untilEnd < release) level *= 0.5 - 0.5 * std::cos(Pi * untilEnd / release);
  return level;
}

void Buffer::Add(int i, float v, bool wrap) {
  const int n = Size();
  if (n == 0) return;
  if (wrap) {
    // The remainder of a negative index is negative or zero, so it may need one more n: -3 in 100
    // samples becomes 97.
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  _data[static_cast<std::size_t>(i)] += v;
}

void Buffer::Bell(double start, double hz, double gain, double length, const std::vector<Partial>& partials,
                  double attack, bool wrap, double release) {
  const int first = Samples(start);
  const int count = Samples(length);
  release = std::min(release, length * 0.5);
  for (const Partial& p : partials) {
    const double f = hz * p.ratio;
    // Also keeps the division by p.decay below valid. With hz at 5000, a ratio of 4 gives 20000,
    // above the 19845 limit, and that partial is skipped.
    if (f >= SampleRate * 0.45 || p.decay <= 0.0) continue;  // keep everything below Nyquist
    // A rotating phasor and a running decay factor: no sin or exp per sample.
    const double w = 2.0 * Pi * f / SampleRate;
    const double c = std::cos(w);
    const double s = std::sin(w);
    const double fall = std::exp(-1.0 / (p.decay * SampleRate));
    double re = 1.0;
    double im = 0.0;
    double level = 1.0;
    const int n = Size();
    if (n == 0 || (!wrap && first >= n)) return;
    // Brought into range once here, so a single subtraction in the loop is enough to wrap. A note
    // longer than the buffer goes round again and adds to itself.
    int index = wrap ? ((first % n) + n) % n : first;
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / SampleRate;
      double shape = 1.0;
      if (t < attack) {
        shape = 0.5 - 0.5 * std::cos(Pi * t / attack);
      } else {
        level *= fall;
        // Ends this partial only. The level gets here after about 9.2 decay times, so a decay of
        // 0.1 stops near 0.92 seconds after the attack.
        if (level < 1e-4) break;  // -80 dB: inaudible from here on
      }
      const double untilEnd = length - t;
      if (untilEnd < release) shape *= 0.5 - 0.5 * std::cos(Pi * untilEnd / release);
      const float v = static_cast<float>(gain * p.amplitude * shape * level * im);
      if (wrap) {
        if (index >= n) index -= n;
        _data[static_cast<std::size_t>(index)] += v;
      } else if (index >= 0 && index < n) {
        _data[static_cast<std::size_t>(index)] += v;
      }
      ++index;
      const double nre = re * c - im * s;
      im = re * s + im * c;
      re = nre;
      // Rounding slowly changes the phasor's length, and with it the loudness, so it is brought
      // back to 1 every 1024 samples.
      if ((i & 1023) == 1023) {
        const double norm = std::hypot(re, im);
        re /= norm;
        im /= norm;
      }
    }
  }
}

void Buffer::Glide(double start, double hz0, double hz1, double gain, double length, double attack, double decay,
                   int harmonics, bool wrap) {
  const int first = Samples(start);
  const int count = Samples(length);
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    // Equal times give equal pitch ratios: from 200 to 800 the halfway point is 400. Both ends
    // must be above 0.
    const double hz = hz0 * std::pow(hz1 / hz0, t / length);
    // Phase is summed step by step so that the wave stays continuous while the pitch moves.
    phase += 2.0 * Pi * hz / SampleRate;
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) {
      if (hz * h >= SampleRate * 0.45) break;
      v += std::sin(phase * h) / h;
    }
    Add(first + i, static_cast<float>(gain * v * Envelope(t, attack, decay, length)), wrap);
  }
}

void Buffer::Noise(Rng& rng, double start, double gain, double length, double attack, double decay, double lowHz0,
                   double lowHz1, double highHz, bool wrap) {
  const int first = Samples(start);
  const int count = Samples(length);
  StateVariable low;
  OnePole high;
  high.SetCutoff(highHz > 0.0 ? highHz : 1.0);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    // The cut-off is refreshed every 32 samples, about 0.7 ms, to spare a pow and a sin per
    // sample. Only this low-pass cut-off glides; highHz stays fixed.
    if ((i & 31) == 0) low.Set(lowHz0 * std::pow(lowHz1 / lowHz0, t / length), 0.7);
    // Draws one random number per sample, even for samples that fall outside the buffer, so the
    // length alone decides how far rng moves.
    float v = low.LowPass(rng.Bipolar());
    if (highHz > 0.0) v = high.HighPass(v);
    Add(first + i, static_cast<float>(gain * v * Envelope(t, attack, decay, length)), wrap);
  }
}

void Buffer::Finish(float peak, bool loop) {
  if (_data.empty()) return;
  double mean = 0.0;
  for (float v : _data) mean += v;
  mean /= static_cast<double>(_data.size());
  for (float& v : _data) v -= static_cast<float>(mean);
  // A loop skips the fades, which would be heard as a dip at each repeat.
  if (!loop) {
    const int fade = std::min(Samples(0.004), Size() / 2);
    for (int i = 0; i < fade; ++i) {
      const float g = static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / fade));
      _data[static_cast<std::size_t>(i)] *= g;
      _data[_data.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
    _data.front() = 0.0f;
    _data.back() = 0.0f;
    // The fades leave a little offset; take it out under a window so the ends stay at 0.
    const double n = static_cast<double>(_data.size() - 1);
    double sum = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < _data.size(); ++i) {
      sum += _data[i];
      weights += 0.5 - 0.5 * std::cos(2.0 * Pi * static_cast<double>(i) / n);
    }
    // The window is 0 at both ends, and dividing by its sum makes the amount removed equal the
    // offset that was left.
    const double k = weights > 0.0 ? sum / weights : 0.0;
    for (std::size_t i = 0; i < _data.size(); ++i) {
      _data[i] -= static_cast<float>(k * (0.5 - 0.5 * std::cos(2.0 * Pi * static_cast<double>(i) / n)));
    }
  }
  // Scaling comes last because the steps above change the peak. A silent buffer returns before the
  // division.
  float top = 0.0f;
  for (float v : _data) top = std::max(top, std::fabs(v));
  if (top <= 0.0f) return;
  const float scale = peak / top;
  for (float& v : _data) v *= scale;
}

std::vector<float> Render(const Recipe& recipe) {
  Buffer buffer(recipe.seconds);
  recipe.render(buffer);
  buffer.Finish(recipe.peak, recipe.loop);
  return buffer.Take();
}

std::string WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + file.string();
  // Writes the low byte first by shifting, so the file is the same whatever the machine's byte
  // order.
  auto u32 = [&](std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(bytes, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(bytes, 2);
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data header,
  // then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : samples) {
    // Clamped before the conversion, so too loud a sample is clipped and does not wrap to the
    // opposite sign.
    const auto pcm = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<std::uint16_t>(pcm));
  }
  // Pushes buffered bytes out so that a late write error shows in the check below.
  out.flush();
  if (!out) return "cannot write " + file.string();
  return {};
}

const std::vector<float>& Bank::Samples(const std::string& id) const {
  // Callers on other threads wait here until rendering is done. The map is not changed afterwards,
  // so the returned references stay valid as long as the bank.
  std::call_once(_once, [this] {
    for (const Recipe& recipe : _recipes) _samples[recipe.id] = Render(recipe);
  });
  static const std::vector<float> none;
  auto it = _samples.find(id);
  return it != _samples.end() ? it->second : none;
}

void Bank::Register(IAudioDevice& device) const {
  for (const Recipe& recipe : _recipes) {
    if (device.HasClip(recipe.id)) continue;
    if (device.PlaysSamples()) {
      device.AddClip(recipe.id, Samples(recipe.id), SampleRate);
    } else {
      // The qualifier is needed because Bank::Samples hides the conversion function. Buffer uses
      // the same rounding, so the silent clip matches the rendered length: 0.5 seconds is 22050
      // samples.
      device.AddSilentClip(recipe.id, static_cast<std::size_t>(synth::Samples(recipe.seconds)), SampleRate);
    }
  }
}

}  // namespace orvane::platform::synth
