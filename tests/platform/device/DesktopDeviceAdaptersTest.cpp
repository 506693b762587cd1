/*
 * Runs the desktop connectivity, haptics, URL and audio adapters without depending on the host's
 * hardware. Where the outside world matters, the tests either pass in their own interface reader
 * and clock, or assert just what holds on whichever machine they run. Refused URLs are seen
 * through the warnings in a CapturedLog, and audio time moves when a test calls Advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Synth.h"
#include "platform/device/CapturedLog.h"
#include "platform/device/desktop/InterfaceConnectivity.h"
#include "platform/device/desktop/RumbleHaptics.h"
#include "platform/device/desktop/SdlUrlOpener.h"
#include "platform/device/desktop/SilentAudioDevice.h"

namespace orvane::platform::desktop {
namespace {

using devicetest::CapturedLog;

TEST(InterfaceConnectivityTest, AnswersAndPollsWithoutCrashing) {
  InterfaceConnectivity connectivity;
  std::vector<bool> changes;
  connectivity.OnConnectivityChanged().Add([&](bool connected) { changes.push_back(connected); });
  (void)connectivity.IsNetworkConnected();
  connectivity.StartMonitoring();
  connectivity.Poll();
  connectivity.Poll();
  // Only a real change of the host's interfaces between the calls could be reported.
  EXPECT_LE(changes.size(), 2u);
}

// Poll follows the wall clock, however often the frame loop calls it; a direct question
// always reads the interfaces.
TEST(InterfaceConnectivityTest, PollReadsTheInterfacesAtMostOncePerIntervalAndReportsChanges) {
  CapturedLog log;
  bool up = true;
  int reads = 0;
  double now = 100.0;
  // The reader and the clock capture the locals above by reference, so the test steers both by
  // assigning to up and now.
  InterfaceConnectivity connectivity(
      log.Log(),
      [&](Log&) {
        ++reads;
        return up;
      },
      [&] { return now; });
  std::vector<bool> changes;
  connectivity.OnConnectivityChanged().Add([&](bool connected) { changes.push_back(connected); });

  // Polling before StartMonitoring must not read. Starting then takes one read itself, which sets
  // the known state to up and begins the interval at 100.0.
  connectivity.Poll();
  EXPECT_EQ(reads, 0) << "not monitoring yet";
  connectivity.StartMonitoring();
  EXPECT_EQ(reads, 1);

  // Fifty steps of 0.01 s bring the clock to about 100.5, still inside the interval, so the lost
  // connection goes unnoticed for now.
  up = false;
  for (int frame = 0; frame < 50; ++frame) {
    now += 0.01;
    connectivity.Poll();
  }
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(changes.empty());

  // Exactly one interval after the read at 100.0: the boundary itself already counts as due.
  now = 100.0 + InterfaceConnectivity::MinPollSeconds;
  connectivity.Poll();
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(changes, std::vector<bool>{false});

  // The clock has not moved, yet the direct question reads at once and reports the change through
  // the same event as Poll.
  up = true;
  EXPECT_TRUE(connectivity.IsNetworkConnected());
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  connectivity.Poll();
  EXPECT_EQ(reads, 3) << "the direct read counts as the latest poll";
}

TEST(RumbleHapticsTest, EveryRequestIsEitherARumbleOrACountedNoOp) {
  RumbleHaptics haptics;
  haptics.Vibrate();
  EXPECT_EQ(haptics.NoOpCount(), 1);  // not initialised yet

  haptics.Initialize();
  haptics.VibrateDevice();
  haptics.Vibrate(20, 80);
  haptics.Vibrate(0, 80);
  for (HapticKind kind : {HapticKind::Selection, HapticKind::Success, HapticKind::Warning, HapticKind::Failure,
                          HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::HeavyImpact}) {
    haptics.Haptic(kind);
  }
  // Eleven requests: one before Initialize, three vibrations and seven kinds. Only the sum is
  // checked, so the result does not depend on how the host splits them between rumbles and no-ops.
  EXPECT_EQ(haptics.NoOpCount() + haptics.RumbleCount(), 11);
  haptics.Release();
}

TEST(SdlUrlOpenerTest, RefusesMalformedAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The refused ones are, in order: empty, without a colon, nothing after the colon, a space, a
  // newline, a scheme starting with a digit, and an empty scheme. Being well formed says nothing
  // about whether the address can be opened, so the market address passes here.
  for (const Case& c : {Case{"market://details?id=com.tamsel.orvanedrive", true}, Case{"https://example.org/a", true},
                        Case{"", false}, Case{"no-scheme", false}, Case{"https:", false}, Case{"https://a b", false},
                        Case{"https://a\nb", false}, Case{"1http://a", false}, Case{":x", false}}) {
    EXPECT_EQ(SdlUrlOpener::IsWellFormed(c.url), c.ok) << c.url;
  }
  CapturedLog log;
  SdlUrlOpener opener(log.Log());
  EXPECT_FALSE(opener.OpenUrl("not a url"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(SdlUrlOpenerTest, OpensOnlyWebAddressesAndSaysSoForTheRest) {
  struct Case {
    const char* url;
    bool web;
  };
  for (const Case& c : {Case{"https://orvanedrive.example/terms", true}, Case{"HTTP://example.org", true},
                        Case{"market://details?id=com.tamsel.orvanedrive", false}, Case{"https://", false},
                        Case{"file:///etc/passwd", false}, Case{"mailto:a@b.org", false}}) {
    EXPECT_EQ(SdlUrlOpener::IsWebAddress(c.url), c.web) << c.url;
  }
  CapturedLog log;
  SdlUrlOpener opener(log.Log());
  EXPECT_FALSE(opener.OpenUrl("market://details?id=com.tamsel.orvanedrive"));
  // Must be an ASSERT, since back() on an empty vector is undefined.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_NE(log.Lines().back().second.find("cannot open market://details?id=com.tamsel.orvanedrive"),
            std::string::npos);
}

// A device that plays nothing is handed lengths, not buffers, yet reports the clips' real lengths.
TEST(SilentAudioDeviceTest, RegisteredSynthClipsKeepTheirLengths) {
  // The fill callbacks write nothing, so the lengths checked below can come from the declared 0.5
  // and 2.0 seconds alone.
  const platform::synth::Bank bank({{"tone", 0.5, false, 0.5f, [](platform::synth::Buffer&) {}},
                                    {"loop", 2.0, true, 0.5f, [](platform::synth::Buffer&) {}}});
  SilentAudioDevice audio;
  bank.Register(audio);
  EXPECT_FLOAT_EQ(audio.ClipLength("tone"), 0.5f);
  EXPECT_FLOAT_EQ(audio.ClipLength("loop"), 2.0f);
  // 11025 samples at 44100 per second make 0.25 s.
  ASSERT_TRUE(audio.AddSilentClip("gap", 11025, 44100));
  EXPECT_FLOAT_EQ(audio.ClipLength("gap"), 0.25f);
}

TEST(SilentAudioDeviceTest, KeepsPlaybackStateAsARealDeviceWould) {
  SilentAudioDevice audio;
  ASSERT_TRUE(audio.AddClip("music", std::vector<float>(44100, 0.0f), 44100));  // 1 s
  ASSERT_TRUE(audio.AddClip("ping", std::vector<float>(22050, 0.0f), 44100));   // 0.5 s
  EXPECT_FALSE(audio.AddClip("bad", {}, 0));

  auto music = audio.CreateSource();
  auto ui = audio.CreateSource();
  audio.SetClip(music, "music");
  audio.SetLoop(music, true);
  audio.SetVolume(music, 0.4f);
  audio.Play(music);
  audio.SetClip(ui, "ping");
  audio.Play(ui);
  // A one-shot of an unknown clip is dropped: the count below ends at 1, not 2.
  audio.PlayOneShot(ui, "missing", 1.0f);
  audio.PlayOneShot(ui, "ping", 0.5f);

  // 0.75 s is past the end of the 0.5 s ping but within the 1 s music.
  audio.Advance(0.75f);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(ui));  // ran off its end
  EXPECT_FLOAT_EQ(audio.GetTime(music), 0.75f);
  // 0.75 + 0.5 = 1.25 s, which wraps round the 1 s loop to 0.25; the wrap may round, hence the
  // tolerance.
  audio.Advance(0.5f);
  EXPECT_NEAR(audio.GetTime(music), 0.25f, 1e-5);  // looped
  EXPECT_FLOAT_EQ(audio.GetVolume(music), 0.4f);
  EXPECT_EQ(audio.OneShotCount(), 1);
  EXPECT_EQ(audio.LastOneShotClip(), "ping");

  // Stop also rewinds, so the time goes back to exactly 0.
  audio.Stop(music);
  EXPECT_FALSE(audio.IsPlaying(music));
  EXPECT_EQ(audio.GetTime(music), 0.0f);

  audio.SetListenerVolume(0.0f);
  EXPECT_EQ(audio.GetListenerVolume(), 0.0f);
  EXPECT_FALSE(audio.IsPlaying(99));
  audio.Play(99);  // unknown sources are ignored
}

}  // namespace
}  // namespace orvane::platform::desktop
