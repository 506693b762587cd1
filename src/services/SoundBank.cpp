#include "services/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/device/IAudioDevice.h"
#include "platform/audio/Synth.h"

namespace orvane {

using namespace platform::synth;

namespace {

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A struck metal bar: bright, quick.
const std::vector<Buffer::Partial> Coin{{1.0, 1.0, 0.22}, {2.0, 0.28, 0.10}, {3.0, 0.10, 0.05}, {4.16, 0.05, 0.03}};
// Softer mallet for melodies.
const std::vector<Buffer::Partial> Mallet{{1.0, 1.0, 0.32}, {2.0, 0.22, 0.12}, {3.99, 0.09, 0.05}};
const std::vector<Buffer::Partial> Pluck{{1.0, 1.0, 0.30}, {2.0, 0.45, 0.16}, {3.0, 0.22, 0.09}, {4.0, 0.10, 0.05}};

// Coin pings: a short grace note, then the ringing note a fourth above.
void Ping(Buffer& b, double hz) {
  b.Bell(0.0, hz, 0.45, 0.09, Coin, 0.002);
  b.Bell(0.065, hz * 4.0 / 3.0, 0.8, b.Seconds() - 0.07, Coin, 0.002);
}
void Ping1(Buffer& b) { Ping(b, Midi(83)); }  // B5
void Ping2(Buffer& b) { Ping(b, Midi(85)); }
void Ping3(Buffer& b) { Ping(b, Midi(87)); }
void Ping4(Buffer& b) { Ping(b, Midi(88)); }

// A car appears: a soft rising swoosh topped with three sparkles.
void Spawn(Buffer& b) {
  Rng rng(11);
  b.Noise(rng, 0.0, 0.5, 0.45, 0.25, 0.12, 500, 7000, 300);
  b.Glide(0.0, 240, 720, 0.35, 0.4, 0.05, 0.25, 3);
  const std::array<double, 3> notes{Midi(84), Midi(88), Midi(91)};
  for (std::size_t i = 0; i < notes.size(); ++i) b.Bell(0.22 + 0.06 * i, notes[i], 0.25, 0.45, Coin, 0.002);
}

// A rocket whistles up and bursts into crackles.
void Firework(Buffer& b) {
  Rng rng(23);
  b.Glide(0.0, 700, 1900, 0.12, 0.45, 0.06, 1.0);
  b.Noise(rng, 0.02, 0.25, 0.45, 0.2, 0.4, 2500, 5000, 1500);
  const double bang = 0.45;
  b.Noise(rng, bang, 1.0, 0.9, 0.002, 0.16, 4000, 250);
  b.Glide(bang, 130, 45, 0.8, 0.5, 0.002, 0.12);
  for (int i = 0; i < 46; ++i) {
    const double t = bang + 0.12 + 1.0 * std::pow(rng.Range(0.0f, 1.0f), 1.4);
    const double fade = std::exp(-(t - bang) / 0.55);
    b.Noise(rng, t, 0.45 * fade * rng.Range(0.4f, 1.0f), 0.014, 0.001, 0.004, 7000, 7000, 2500);
  }
}

// A deep boom under a burst of rumble.
void Explosion1(Buffer& b) {
  Rng rng(31);
  b.Glide(0.0, 95, 32, 0.9, 1.4, 0.003, 0.35, 2);
  b.Noise(rng, 0.0, 1.3, 1.4, 0.002, 0.28, 2500, 150);
  b.Noise(rng, 0.0, 1.0, 1.55, 0.01, 0.55, 220, 80);
}

// A sharper blast with debris falling after it.
void Explosion2(Buffer& b) {
  Rng rng(37);
  b.Noise(rng, 0.0, 1.2, 1.0, 0.001, 0.12, 7000, 400);
  b.Glide(0.0, 140, 38, 0.9, 0.9, 0.002, 0.22, 2);
  b.Noise(rng, 0.0, 0.8, 1.25, 0.01, 0.4, 300, 90);
  for (int i = 0; i < 14; ++i) {
    const double t = 0.3 + rng.Range(0.0f, 0.8f);
    b.Noise(rng, t, 0.22 * std::exp(-(t - 0.3) / 0.4), 0.03, 0.001, 0.008, 3000, 1500, 400);
  }
}

// A muted horn, its filter opening and closing on every note (the "wah").
void Horn(Buffer& b, double start, double hz, double length, double gain, bool vibrato) {
  const int first = Samples(start);
  const int count = Samples(length);
  StateVariable filter;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    const double wobble = vibrato ? 1.0 + 0.012 * std::sin(2.0 * Pi * 5.5 * t) * std::min(1.0, t / 0.25) : 1.0;
    phase += 2.0 * Pi * hz * wobble / SampleRate;
    double v = 0.0;
    for (int h = 1; h <= 10; ++h) v += std::sin(phase * h) / std::pow(h, 1.1);
    const double open = std::sin(Pi * std::min(1.0, t / std::min(length, 0.45)));
    if ((i & 15) == 0) filter.Set(350 + 1500 * open, 1.2);
    const float shaped = filter.LowPass(static_cast<float>(v));
    b.Add(first + i, static_cast<float>(gain * shaped * Envelope(t, 0.02, vibrato ? 0.9 : 0.5, length, 0.06)));
  }
}

// Sad trombone: three falling notes and a long wobbling one.
void Fail(Buffer& b) {
  const std::array<double, 4> notes{Midi(67), Midi(66), Midi(65), Midi(64)};
  for (int i = 0; i < 3; ++i) Horn(b, 0.3 * i, notes[static_cast<std::size_t>(i)], 0.32, 0.5, false);
  Horn(b, 0.9, notes[3], 0.9, 0.55, true);
}

// Glass: a crack, then shards ringing at high, unrelated pitches.
void Glass(Buffer& b) {
  Rng rng(43);
  b.Noise(rng, 0.0, 0.9, 0.2, 0.001, 0.03, 7000, 5000, 2500);
  const std::vector<Buffer::Partial> shard{{1.0, 1.0, 0.09}, {2.32, 0.5, 0.05}, {4.25, 0.25, 0.03}};
  for (int i = 0; i < 60; ++i) {
    const double t = 0.005 + 0.4 * std::pow(rng.Range(0.0f, 1.0f), 2.0);
    b.Bell(t, rng.Range(2400.0f, 6200.0f), rng.Range(0.08f, 0.22f), 0.35, shard, 0.001);
  }
  for (int i = 0; i < 14; ++i) {
    const double t = 0.45 + rng.Range(0.0f, 0.55f);
    b.Bell(t, rng.Range(3000.0f, 7000.0f), 0.06 * std::exp(-(t - 0.45) / 0.3), 0.2, shard, 0.001);
  }
}

// Rank up: a rising major arpeggio with a shimmering top note.
void Rank(Buffer& b) {
  const std::array<double, 4> notes{Midi(72), Midi(76), Midi(79), Midi(84)};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool top = i + 1 == notes.size();
    b.Bell(0.085 * i, notes[i], top ? 0.7 : 0.5, top ? 1.0 : 0.5, top ? Mallet : Pluck, 0.003);
  }
  b.Bell(0.255, Midi(96), 0.12, 0.9, Coin, 0.01);
}

// The interface pop of buttons and dialogs.
void Open(Buffer& b) {
  b.Glide(0.0, 520, 900, 0.8, 0.09, 0.003, 0.035, 2);
  b.Bell(0.01, 1760, 0.18, 0.1, Coin, 0.002);
}

void CoinUp(Buffer& b) {
  const std::array<double, 3> notes{Midi(88), Midi(92), Midi(95)};
  for (std::size_t i = 0; i < notes.size(); ++i) b.Bell(0.06 * i, notes[i], 0.6, b.Seconds() - 0.06 * i, Coin, 0.002);
}

void CoinDown(Buffer& b) {
  const std::array<double, 3> notes{Midi(83), Midi(79), Midi(76)};
  for (std::size_t i = 0; i < notes.size(); ++i) b.Bell(0.09 * i, notes[i], 0.6, b.Seconds() - 0.09 * i, Pluck, 0.003);
}

// A wood-block tick.
void Countdown(Buffer& b) {
  Rng rng(53);
  const std::vector<Buffer::Partial> wood{{1.0, 1.0, 0.03}, {2.71, 0.35, 0.012}, {5.2, 0.1, 0.006}};
  b.Bell(0.0, 1150, 1.0, b.Seconds(), wood, 0.001);
  b.Noise(rng, 0.0, 0.25, 0.02, 0.0005, 0.003, 6000, 6000, 2000);
}

// ---- music --------------------------------------------------------------------------------------

// 16 bars at 120 beats a minute: 32 s that loop. Every note is written into the buffer modulo its
// length, so tails ringing past the end continue at the start and the seam cannot be heard.
constexpr double Beat = 0.5;
constexpr double Bar = 4 * Beat;
constexpr double Eighth = Beat / 2;

struct Chord {
  int root;
  std::array<int, 3> notes;
};

const std::array<Chord, 16> Progression{{
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},  // C G Am F
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 65}},  // C G F G7
    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},  // Am F C G
    {45, {57, 60, 64}}, {40, {55, 59, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},  // Am Em F G
}};

// C major from G4 up; degree 0 is C5.
int ScaleNote(int degree) {
  static const std::array<int, 7> steps{0, 2, 4, 5, 7, 9, 11};
  const int octave = (degree >= 0 ? degree / 7 : (degree - 6) / 7);
  const int step = degree - octave * 7;
  return 72 + 12 * octave + steps[static_cast<std::size_t>(step)];
}

// Nearest tone of the chord (in any octave) to note.
int Snap(int note, const Chord& chord) {
  int best = note;
  int bestDistance = 99;
  for (int n : chord.notes) {
    for (int octave = -2; octave <= 2; ++octave) {
      const int candidate = n + 12 * octave;
      const int distance = std::abs(candidate - note);
      if (distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
  }
  return best;
}

struct Phrase {
  std::vector<int> slots;    // eighths within two bars
  std::vector<int> degrees;  // contour
  std::vector<int> lengths;  // eighths
};

// The verse phrase and a calmer answer, each heard four times with small changes.
const Phrase Verse{{0, 2, 4, 5, 7, 8, 12, 14}, {4, 5, 6, 5, 4, 2, 1, 2}, {2, 2, 1, 2, 1, 4, 2, 2}};
const Phrase Answer{{0, 3, 6, 8, 10, 12}, {5, 4, 2, 3, 2, 0}, {3, 3, 2, 2, 2, 4}};

void Kick(Buffer& b, double t) { b.Glide(t, 120, 48, 0.55, 0.24, 0.002, 0.09, 1, true); }

void Snare(Buffer& b, Rng& rng, double t, double gain) {
  b.Noise(rng, t, 0.22 * gain, 0.18, 0.001, 0.045, 6000, 3000, 900, true);
  b.Glide(t, 210, 170, 0.1 * gain, 0.1, 0.001, 0.03, 1, true);
}

void Hat(Buffer& b, Rng& rng, double t, double gain) { b.Noise(rng, t, gain, 0.05, 0.001, 0.012, 7000, 7000, 6000, true); }

void Music(Buffer& b) {
  Rng rng(61);
  const std::vector<Buffer::Partial> pad{{1.0, 0.5, 4.0}, {1.0035, 0.5, 4.0}, {2.0, 0.12, 1.5}};
  const std::vector<Buffer::Partial> bass{{1.0, 1.0, 0.5}, {2.0, 0.35, 0.2}, {3.0, 0.12, 0.1}};
  for (int bar = 0; bar < 16; ++bar) {
    const Chord& chord = Progression[static_cast<std::size_t>(bar)];
    const double start = bar * Bar;

    for (int n : chord.notes) b.Bell(start, Midi(n), 0.075, Bar + 0.3, pad, 0.25, true, 0.3);

    const double root = Midi(chord.root);
    b.Bell(start, root, 0.32, 0.7, bass, 0.008, true, 0.05);
    b.Bell(start + 3 * Eighth, root, 0.2, 0.22, bass, 0.008, true, 0.05);
    b.Bell(start + 4 * Eighth, root, 0.3, 0.45, bass, 0.008, true, 0.05);
    b.Bell(start + 6 * Eighth, root * 1.5, 0.24, 0.4, bass, 0.008, true, 0.05);

    // Drums drop back for the first bars of the answer, and the last bar rolls into the top.
    const bool light = bar == 8 || bar == 9;
    Kick(b, start);
    if (!light) Kick(b, start + 2 * Beat);
    if (bar % 4 == 3) Kick(b, start + 7 * Eighth);
    Snare(b, rng, start + Beat, light ? 0.6 : 1.0);
    Snare(b, rng, start + 3 * Beat, light ? 0.6 : 1.0);
    if (bar == 15) {
      Snare(b, rng, start + 13 * Eighth / 2, 0.5);
      Snare(b, rng, start + 7 * Eighth, 0.7);
    }
    for (int e = 0; e < 8; ++e) Hat(b, rng, start + e * Eighth, (e % 2 == 1 ? 0.05 : 0.03) * (light ? 0.6 : 1.0));
  }

  for (int pair = 0; pair < 8; ++pair) {
    const Phrase& phrase = pair < 4 ? Verse : Answer;
    // Every other phrase sits a step lower; the very last one comes home to C.
    const int shift = (pair % 2 == 1) ? -1 : 0;
    for (std::size_t i = 0; i < phrase.slots.size(); ++i) {
      const int slot = phrase.slots[i];
      const Chord& chord = Progression[static_cast<std::size_t>(pair * 2 + slot / 8)];
      int note = ScaleNote(phrase.degrees[i] + shift);
      if (slot % 2 == 0) note = Snap(note, chord);
      if (pair == 7 && i + 1 == phrase.slots.size()) note = 72;
      const double t = pair * 2 * Bar + slot * Eighth;
      const double length = std::min(1.4, phrase.lengths[i] * Eighth + 0.35);
      b.Bell(t, Midi(note), 0.2, length, Mallet, 0.004, true);
      b.Bell(t + 3 * Eighth, Midi(note), 0.055, length, Mallet, 0.004, true);  // echo
    }
  }
}

platform::synth::Bank MakeBank() {
  // Effects peak near full scale; quick interface sounds sit lower, and the music lower still
  // (its source also plays it at 0.4), so it stays under everything else.
  return platform::synth::Bank({
      {SoundBank::Ping1, 0.5, false, 0.7f, Ping1},
      {SoundBank::Ping2, 0.5, false, 0.7f, Ping2},
      {SoundBank::Ping3, 0.5, false, 0.7f, Ping3},
      {SoundBank::Ping4, 0.5, false, 0.7f, Ping4},
      {SoundBank::Spawn, 0.75, false, 0.7f, Spawn},
      {SoundBank::Firework, 1.75, false, 0.85f, Firework},
      {SoundBank::Explosion1, 1.6, false, 0.9f, Explosion1},
      {SoundBank::Explosion2, 1.3, false, 0.9f, Explosion2},
      {SoundBank::Fail, 1.85, false, 0.55f, Fail},
      {SoundBank::Win, 1.1, false, 0.8f, Glass},
      {SoundBank::Rank, 1.3, false, 0.75f, Rank},
      {SoundBank::Open, 0.12, false, 0.55f, Open},
      {SoundBank::CoinUp, 0.6, false, 0.65f, CoinUp},
      {SoundBank::CoinDown, 0.75, false, 0.6f, CoinDown},
      {SoundBank::Music, 16 * Bar, true, 0.7f, Music},
      {SoundBank::Countdown, 0.15, false, 0.6f, Countdown},
  });
}

}  // namespace

const platform::synth::Bank& SoundBank::Clips() {
  static const platform::synth::Bank bank = MakeBank();
  return bank;
}

void SoundBank::Register(platform::IAudioDevice& device) { Clips().Register(device); }

}  // namespace orvane
