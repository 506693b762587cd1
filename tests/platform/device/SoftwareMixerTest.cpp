/*
 * Renders SoftwareMixer into buffers at 1000 frames per second and checks the samples, so one
 * frame is one millisecond and levels can be worked out by hand. Most clips hold a constant level,
 * which makes volume readable from a single sample and any abrupt cut visible as a step. Sources,
 * one-shots and the listener volume are set between calls to Next, and time advances only by the
 * frames rendered there.
 */
#include "platform/device/desktop/SoftwareMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane::platform::desktop {
namespace {

constexpr int Rate = 1000;  // a small rate keeps the numbers readable

// Left channel of the next frames.
std::vector<float> Next(SoftwareMixer& mixer, int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  mixer.Render(stereo.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) {
    // Output is interleaved, left then right. Checking that both sides match in each frame makes
    // it enough to return the left one.
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    left.push_back(stereo[2 * i]);
  }
  return left;
}

float Peak(const std::vector<float>& v) {
  float p = 0.0f;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

// Largest jump between neighbouring samples, the measure of a click: 0, 0.5, 0.4 gives 0.5. Fewer
// than two samples give 0.
float MaxStep(const std::vector<float>& v) {
  float step = 0.0f;
  for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
  return step;
}

// A clip holding one level: any cut shows as a jump.
std::vector<float> Level(float value, int samples) { return std::vector<float>(static_cast<std::size_t>(samples), value); }

struct MixerTest : ::testing::Test {
  SoftwareMixer mixer{Rate};
  // Must stay below mixer: members are initialised in declaration order, and this one calls
  // CreateSource on it.
  IAudioDevice::SourceId source = mixer.CreateSource();
  void SetUp() override { mixer.AddClip("flat", Level(0.5f, Rate), Rate); }
};

TEST_F(MixerTest, TheListenerVolumeSilencesEverythingWithoutStoppingIt) {
  mixer.SetClip(source, "flat");
  mixer.SetLoop(source, true);
  mixer.Play(source);
  EXPECT_NEAR(Next(mixer, 100).back(), 0.5f, 1e-4);

  mixer.SetListenerVolume(0.0f);
  const auto muted = Next(mixer, 200);
  // Leaves out the first 20 frames, where the volume is still gliding down to zero.
  EXPECT_FLOAT_EQ(Peak(std::vector<float>(muted.begin() + 20, muted.end())), 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(source));
  const float time = mixer.GetTime(source);

  mixer.SetListenerVolume(1.0f);
  EXPECT_NEAR(Next(mixer, 100).back(), 0.5f, 1e-4);
  // The position is near 0.3 s when muted and 0.4 s here, well inside the one-second loop, so it
  // cannot have wrapped and a plain comparison holds.
  EXPECT_GT(mixer.GetTime(source), time);  // carried on, not restarted

  mixer.SetListenerVolume(0.5f);
  EXPECT_NEAR(Next(mixer, 100).back(), 0.25f, 1e-4);
}

TEST_F(MixerTest, StartsStopsJumpsAndVolumeChangesNeverClick) {
  mixer.SetClip(source, "flat");
  mixer.SetLoop(source, true);
  // Joins the separate renders so that a jump on the border between two calls is measured as well.
  std::vector<float> all;
  auto run = [&](int frames) {
    auto part = Next(mixer, frames);
    all.insert(all.end(), part.begin(), part.end());
  };
  mixer.Play(source);
  run(50);
  mixer.SetVolume(source, 0.1f);
  run(50);
  mixer.SetVolume(source, 1.0f);
  mixer.SetTime(source, 0.5f);
  run(50);
  mixer.Stop(source);
  run(50);
  mixer.Play(source);
  run(50);
  // Destroying a source that is playing must fade it out too, and its voice must be gone within
  // the next 50 frames.
  mixer.DestroySource(source);
  run(50);
  // Going from silence to the full 0.5 may take no less than the ramp, so one frame may change by
  // at most 0.5 divided by the ramp's frames. The small extra allows for rounding.
  EXPECT_LT(MaxStep(all), 0.5f / (SoftwareMixer::RampSeconds * Rate) + 1e-3f);
  EXPECT_FLOAT_EQ(all.back(), 0.0f);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, PitchChangesSpeedAndTheEndOfAClipStopsTheSource) {
  std::vector<float> ramp(Rate);
  for (int i = 0; i < Rate; ++i) ramp[static_cast<std::size_t>(i)] = 0.5f;
  mixer.AddClip("second", ramp, Rate);
  mixer.SetClip(source, "second");
  mixer.SetPitch(source, 2.0f);
  mixer.Play(source);
  Next(mixer, 250);
  // At pitch 2, 250 frames read 500 samples, which is 0.5 s of the clip.
  EXPECT_NEAR(mixer.GetTime(source), 0.5f, 1e-3);
  // Another 520 samples reach 1020, past the clip's 1000, so the source stops and its time returns
  // to 0.
  Next(mixer, 260);
  EXPECT_FALSE(mixer.IsPlaying(source));
  EXPECT_FLOAT_EQ(mixer.GetTime(source), 0.0f);

  mixer.SetLoop(source, true);
  mixer.Play(source);
  Next(mixer, 600);  // 1.2 s of clip
  EXPECT_TRUE(mixer.IsPlaying(source));
  // 1200 samples wrap after 1000, leaving the position at 200, or 0.2 s.
  EXPECT_NEAR(mixer.GetTime(source), 0.2f, 1e-2);
}

TEST_F(MixerTest, OneShotsFollowTheirVolumeAndTheSourceVolumeAndPileUpWithoutClipping) {
  mixer.AddClip("short", Level(0.5f, 100), Rate);
  mixer.SetVolume(source, 0.5f);
  mixer.PlayOneShot(source, "short", 0.5f);
  // Clip level, one-shot volume and source volume multiply: 0.5 x 0.5 x 0.5 = 0.125.
  EXPECT_NEAR(Next(mixer, 50).back(), 0.125f, 1e-4);
  mixer.SetVolume(source, 1.0f);
  // A one-shot already sounding follows a later change of the source volume: 0.5 x 0.5 x 1 = 0.25.
  EXPECT_NEAR(Next(mixer, 20).back(), 0.25f, 1e-4);
  // 70 of the clip's 100 frames have played, so this runs past its end and frees the voice.
  Next(mixer, 100);
  EXPECT_EQ(mixer.ActiveVoices(), 0);

  for (int i = 0; i < 20; ++i) mixer.PlayOneShot(source, "short", 1.0f);
  const auto loud = Next(mixer, 50);
  // Twenty voices of 0.5 add up to 10, yet the output must stay within full scale and still be
  // close to it.
  EXPECT_LE(Peak(loud), 1.0f);
  EXPECT_GT(Peak(loud), 0.95f);

  // Unknown clips and sources are ignored.
  mixer.PlayOneShot(source, "nothing", 1.0f);
  mixer.PlayOneShot(999, "short", 1.0f);
  mixer.Play(999);
  EXPECT_FALSE(mixer.IsPlaying(999));
}

}  // namespace
}  // namespace orvane::platform::desktop
