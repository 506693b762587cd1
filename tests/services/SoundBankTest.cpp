/*
 * Measures the synthesised clips of the game and race sound banks as plain sample data, without
 * playing them. AllClips joins both banks into one list, and Measure reduces a clip to its peak,
 * loudness, offset and average step between samples. The tests use these numbers to check clip
 * edges, loop seams, repeatability and the balance between music, effects and engine.
 */
#include "services/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"
#include "race/RaceSounds.h"
#include "services/AudioController.h"

namespace orvane {
namespace {

using platform::synth::Bank;
using platform::synth::Recipe;
using platform::synth::SampleRate;

// Needs at least two samples, because the averages divide by the size and by the size minus one.
// For 0, 0.5, -0.5 the peak is 0.5, the mean is 0, the rms is sqrt(0.5 / 3), about 0.41, and the
// mean step is (0.5 + 1.0) / 2 = 0.75.
struct Measure {
  double peak = 0, rms = 0, mean = 0, meanStep = 0;
  explicit Measure(const std::vector<float>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(v[i])));
      rms += static_cast<double>(v[i]) * v[i];
      mean += v[i];
      if (i > 0) meanStep += std::fabs(v[i] - v[i - 1]);
    }
    rms = std::sqrt(rms / static_cast<double>(v.size()));
    mean /= static_cast<double>(v.size());
    meanStep /= static_cast<double>(v.size() - 1);
  }
};

// Each recipe travels with its bank, because its samples are looked up by id in that bank.
std::vector<std::pair<const Bank*, Recipe>> AllClips() {
  std::vector<std::pair<const Bank*, Recipe>> all;
  for (const Bank* bank : {&SoundBank::Clips(), &RaceSounds::Clips()}) {
    for (const Recipe& r : bank->Recipes()) all.emplace_back(bank, r);
  }
  return all;
}

TEST(SoundBank, EveryClipHasItsLengthAndPeakNoOffsetAndSilentEdgesOrASeamlessLoop) {
  for (const auto& [bank, recipe] : AllClips()) {
    SCOPED_TRACE(recipe.id);
    const std::vector<float>& v = bank->Samples(recipe.id);
    // This is fatal on purpose: the code below reads the first and last samples and cuts ranges
    // from both ends, which relies on the expected length.
    ASSERT_EQ(v.size(), static_cast<std::size_t>(platform::synth::Samples(recipe.seconds)));
    const Measure m(v);
    EXPECT_NEAR(m.peak, recipe.peak, 1e-3);
    EXPECT_LT(std::fabs(m.mean), 1e-4) << "DC offset";
    EXPECT_GT(m.rms, 0.05) << "barely audible";
    if (recipe.loop) {
      // Across the seam the wave moves no more than it does anywhere else.
      EXPECT_LT(std::fabs(v.back() - v.front()), 4.0 * m.meanStep + 1e-3);
    } else {
      EXPECT_EQ(v.front(), 0.0f);
      EXPECT_EQ(v.back(), 0.0f);
      const auto edge = static_cast<std::ptrdiff_t>(SampleRate / 1000);  // the first and last millisecond
      const Measure head(std::vector<float>(v.begin(), v.begin() + edge));
      const Measure tail(std::vector<float>(v.end() - edge, v.end()));
      // The limit scales with the clip: one with a peak of 0.8 must stay below 0.2 during its
      // first millisecond.
      EXPECT_LT(head.peak, 0.25 * recipe.peak) << "starts with a click";
      EXPECT_LT(tail.peak, 0.25 * recipe.peak) << "is cut off";
    }
  }
}

TEST(SoundBank, ClipsAreTheSameOnEveryRun) {
  for (const auto& [bank, recipe] : AllClips()) {
    SCOPED_TRACE(recipe.id);
    // The recipe is rendered afresh and compared sample by sample without tolerance, so any
    // unseeded randomness or state kept between renders would fail here.
    EXPECT_EQ(platform::synth::Render(recipe), bank->Samples(recipe.id));
  }
}

TEST(SoundBank, MusicLoopsForHalfAMinuteUnderTheEffectsAndTheEngineStaysBelowTheBigMoments) {
  const Bank& game = SoundBank::Clips();
  const std::vector<float>& music = game.Samples(SoundBank::Music);
  EXPECT_GE(static_cast<double>(music.size()) / SampleRate, 30.0);
  // The music is scaled by its playback volume, while the effects below are measured at full
  // volume.
  const double musicAsHeard = Measure(music).rms * AudioController::MusicVolume;
  for (const Recipe& r : game.Recipes()) {
    // Skips looping clips, the music among them, which would otherwise be compared with itself.
    if (r.loop) continue;
    SCOPED_TRACE(r.id);
    EXPECT_LT(musicAsHeard, Measure(game.Samples(r.id)).rms);
  }
  const double engine = Measure(RaceSounds::Clips().Samples(RaceSounds::Engine)).rms;
  for (const char* moment : {RaceSounds::Explode, RaceSounds::SpeedUp, RaceSounds::Checkpoint}) {
    SCOPED_TRACE(moment);
    EXPECT_LT(Measure(RaceSounds::Clips().Samples(moment)).peak, 1.0);
    EXPECT_GT(Measure(RaceSounds::Clips().Samples(moment)).peak, 2.0 * Measure(RaceSounds::Clips().Samples(RaceSounds::Engine)).peak);
  }
  EXPECT_LT(engine, 0.12);
}

}  // namespace
}  // namespace orvane
