/*
 * Boots the real game through the test harness and checks how the audio controller drives a fake
 * audio device. AudioWorld brings the game to its menu scene, then the tests call the controller,
 * the settings or a race object and read back what the fake recorded. One-shot sounds are read as
 * a list of clip, volume and source, while the music is read as the state of a single looping
 * source. Delays and fades run on game time, so a test has to advance frames before it looks at a
 * later sound or volume.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/AutoplayBot.h"
#include "boot/ControllerManager.h"
#include "profile/SettingsController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "race/AudioSource.h"
#include "race/EndGameMultiplier.h"
#include "services/AudioController.h"
#include "services/SoundBank.h"
#include "support/Harness.h"
#include "support/fakes/FakeAudioDevice.h"

namespace orvane {
namespace {

using test::Harness;

// The real game up to its menu, with the audio controller as the scene data set it up.
struct AudioWorld {
  Harness h;
  AudioController* audio = nullptr;

  // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
  // does not allow. If the scene is not reached within 10 game seconds, the test is marked failed
  // but carries on. Clearing the one-shots last makes the lists in the tests start empty, whatever
  // sounded during boot.
  AudioWorld() {
    h.Boot();
    EXPECT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
    audio = ControllerManager::Instance->AudioController;
    h.Audio().ClearOneShots();
  }
  int Id(AudioSource* source) const { return source->deviceSource(); }
  // The source is looked up on each call and dereferenced without a check, so the music source
  // must already exist on the device.
  const fakes::FakeAudioDevice::Source& Music() { return *h.Audio().SourceState(Id(audio->MusicAudioSource)); }
  const std::vector<fakes::FakeAudioDevice::OneShot>& Shots() { return h.Audio().OneShots(); }
};

TEST(AudioController, SceneDataGivesEveryClipAndTheMenuStartsTheLoopingMusic) {
  AudioWorld w;
  AudioController& a = *w.audio;
  const std::string clips[] = {a.AudioPing1,  a.AudioPing2,      a.AudioPing3,      a.AudioPing4, a.AudioSpawn,
                               a.AudioFirework, a.AudioExplosion1, a.AudioExplosion2, a.AudioFail,  a.AudioWin,
                               a.AudioRank,  a.AudioOpen,       a.AudioCoinUp,     a.AudioCoinDown, a.AudioMusic,
                               a.AudioCountdown};
  // A set drops duplicates, so two fields naming the same clip would bring the size below 16.
  std::set<std::string> distinct;
  for (const std::string& clip : clips) {
    EXPECT_TRUE(w.h.Audio().HasClip(clip)) << clip;
    distinct.insert(clip);
  }
  EXPECT_EQ(distinct.size(), 16u);
  EXPECT_GE(w.h.Audio().ClipLength(a.AudioMusic), 30.0f);

  const auto& music = w.Music();
  EXPECT_EQ(music.Clip, a.AudioMusic);
  EXPECT_TRUE(music.Loop);
  EXPECT_TRUE(music.Playing);
  EXPECT_FLOAT_EQ(music.Volume, AudioController::MusicVolume);
}

TEST(AudioController, MuteSilencesThroughTheListenerAndUnmuteDoesNotRestartTheMusic) {
  AudioWorld w;
  SettingsController& settings = *ControllerManager::Instance->SettingsController;
  // Taken before muting, so that a restart of the music on unmute would show up as a higher count.
  const int plays = w.Music().PlayCount;

  settings.MuteAudio();
  EXPECT_FLOAT_EQ(w.h.Audio().GetListenerVolume(), 0.0f);
  EXPECT_TRUE(w.audio->IsMuted());
  // MuteAudio is a toggle: the second call undoes the first and brings the listener back from 0 to
  // 1.
  settings.MuteAudio();
  EXPECT_FLOAT_EQ(w.h.Audio().GetListenerVolume(), 1.0f);
  EXPECT_FALSE(w.audio->IsMuted());
  EXPECT_TRUE(w.Music().Playing);
  EXPECT_EQ(w.Music().PlayCount, plays);
  EXPECT_FLOAT_EQ(w.Music().Volume, AudioController::MusicVolume);
}

TEST(AudioController, StoredMuteIsAppliedAtStart) {
  // Both harnesses share this directory, which is how the setting travels from one run to the
  // next. The first lives in an inner scope so that it is gone before the second opens the same
  // files. A harness deletes only a directory it made itself, so the test removes this one.
  const std::filesystem::path dir = test::MakeTempDir("orvane-audio-mute");
  {
    Harness h(test::HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
    ControllerManager::Instance->SettingsController->MuteAudio();
    ControllerManager::Instance->SettingsController->SaveSettings(true);
  }
  Harness h(test::HarnessOptions::InDir(dir));
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 10.0));
  EXPECT_FLOAT_EQ(h.Audio().GetListenerVolume(), 0.0f);
  std::filesystem::remove_all(dir);
}

TEST(AudioController, StopMusicFadesOverTwoSecondsAndPlayMusicStartsOverAtFourTenths) {
  AudioWorld w;
  w.audio->StopMusic();
  w.h.Seconds(1.0);
  const float halfway = w.Music().Volume;
  // OutQuad: three quarters of the way down after half the time.
  EXPECT_NEAR(halfway, AudioController::MusicVolume * 0.25f, 0.02f);
  // Together with the first second this makes 2.1 seconds, just past the end of the two-second
  // fade.
  w.h.Seconds(1.1);
  EXPECT_FLOAT_EQ(w.Music().Volume, 0.0f);
  EXPECT_TRUE(w.Music().Playing);  // silent, not stopped

  // Both counters are read after the fade, so the differences below belong to PlayMusic alone: one
  // stop, which rewinds to time 0, and one play.
  const int stops = w.Music().StopCount;
  const int plays = w.Music().PlayCount;
  w.audio->PlayMusic();
  EXPECT_EQ(w.Music().StopCount, stops + 1);
  EXPECT_EQ(w.Music().PlayCount, plays + 1);
  EXPECT_FLOAT_EQ(w.Music().Time, 0.0f);
  EXPECT_FLOAT_EQ(w.Music().Volume, AudioController::MusicVolume);

  // A fade still running when the music starts again does not pull it back down.
  w.audio->StopMusic();
  // The fade has 1.5 seconds left at this point. Running 2 more seconds after PlayMusic goes past
  // its planned end, so a fade that was still alive would have brought the volume to 0.
  w.h.Seconds(0.5);
  w.audio->PlayMusic();
  w.h.Seconds(2.0);
  EXPECT_FLOAT_EQ(w.Music().Volume, AudioController::MusicVolume);
}

TEST(AudioController, EveryPlayCallUsesItsSourceClipAndVolume) {
  struct Case {
    const char* name;
    void (*play)(AudioController&);
    const char* source;  // "ui" or "ball"
    // A pointer to member lets the table name a clip before any controller exists. The string
    // itself is read from the live controller when the case is compared.
    std::string AudioController::*clip;
    float volume;
  };
  const Case cases[] = {
      {"glass", [](AudioController& a) { a.PlayGlassBreak(); }, "ui", &AudioController::AudioWin, 1.0f},
      {"one-shot", [](AudioController& a) { a.PlayOneShot(a.AudioOpen); }, "ui", &AudioController::AudioOpen, 1.0f},
      {"one-shot with volume", [](AudioController& a) { a.PlayOneShot(a.AudioCoinUp, 0.3f); }, "ui",
       &AudioController::AudioCoinUp, 0.3f},
      {"rank up, at once", [](AudioController& a) { a.PlayRankUp(); }, "ui", &AudioController::AudioFirework, 0.8f},
      {"fail, at once", [](AudioController& a) { a.PlayFail(); }, "ui", &AudioController::AudioFail, 1.0f},
  };
  AudioWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty list, because the check expects exactly one shot and reads it at
    // index 0.
    w.h.Audio().ClearOneShots();
    c.play(*w.audio);
    ASSERT_EQ(w.Shots().size(), 1u);
    const auto& shot = w.Shots()[0];
    EXPECT_EQ(shot.Clip, (*w.audio).*c.clip);
    EXPECT_FLOAT_EQ(shot.Volume, c.volume);
    // Wrapping the name in std::string compares the text; comparing two const char pointers would
    // compare addresses.
    EXPECT_EQ(shot.Source, w.Id(std::string(c.source) == "ui" ? w.audio->UIAudioSource : w.audio->BallAudioSource));
    w.h.Seconds(1.0);  // let a delayed second sound go by
  }
}

TEST(AudioController, RankUpAndFailFollowUpAfterAboutHalfASecondOfGameTime) {
  struct Case {
    const char* name;
    void (*play)(AudioController&);
    std::string AudioController::*second;
    bool onBall;
    float volume;
  };
  const Case cases[] = {
      {"rank up", [](AudioController& a) { a.PlayRankUp(); }, &AudioController::AudioRank, true, 0.55f},
      {"fail", [](AudioController& a) { a.PlayFail(); }, &AudioController::AudioCoinDown, false, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, so index 0 is the immediate sound and index 1 the follow-up,
    // with nothing left over from the case before.
    AudioWorld w;
    c.play(*w.audio);
    // The two waits bracket the delay: at 0.5 seconds only the first sound may be there, and by
    // 0.6 seconds the second must have joined it.
    w.h.Seconds(0.5);
    EXPECT_EQ(w.Shots().size(), 1u) << "too early";
    w.h.Seconds(0.1);
    ASSERT_EQ(w.Shots().size(), 2u);
    const auto& shot = w.Shots()[1];
    EXPECT_EQ(shot.Clip, (*w.audio).*c.second);
    EXPECT_FLOAT_EQ(shot.Volume, c.volume);
    EXPECT_EQ(shot.Source, w.Id(c.onBall ? w.audio->BallAudioSource : w.audio->UIAudioSource));
  }
}

TEST(AudioController, PingPlaysOnlyTheFourPingsOnTheBallSource) {
  AudioWorld w;
  std::map<std::string, int> heard;
  // No frame runs between the calls, so all 400 shots stay in one list. With four equally likely
  // pings the expected count is 400 / 4 = 100 with a spread of about 9, which leaves the limit of
  // 60 more than four spreads below the average.
  for (int i = 0; i < 400; ++i) w.audio->PlayPing();
  for (const auto& shot : w.Shots()) {
    EXPECT_EQ(shot.Source, w.Id(w.audio->BallAudioSource));
    ++heard[shot.Clip];
  }
  const std::set<std::string> pings{w.audio->AudioPing1, w.audio->AudioPing2, w.audio->AudioPing3,
                                    w.audio->AudioPing4};
  EXPECT_EQ(heard.size(), 4u);
  for (const auto& [clip, count] : heard) {
    EXPECT_TRUE(pings.count(clip)) << clip;
    EXPECT_GT(count, 60) << clip;  // about 100 each
  }
}

TEST(AudioController, ARaceEndFadesTheMusicOutAndTheMenuStartsItAgain) {
  AudioWorld w;
  const int plays = w.Music().PlayCount;
  platform::GameObject* object = w.h.runtime().CreateObject("AutoplayBot");
  // The bot's object has to survive the scene loads on the way through a race and back to the
  // menu, or the loop would be left with a destroyed component.
  w.h.runtime().DontDestroyOnLoad(object);
  auto& bot = object->AddComponent<app::AutoplayBot>();
  bot.Configure(1, [](const std::string&) {});
  bool fadedOut = false;
  // The limit of 7200 frames ends the loop even if the bot never finishes; the assertion after it
  // then fails instead of the test hanging.
  for (int frame = 0; frame < 120 * 60 && !bot.Done(); ++frame) {
    bot.BeforeFrame();
    w.h.Frames(1);
    // The result is latched because the silence is temporary: the music is back at its normal
    // volume by the end. Requiring Playing as well tells a faded source from a stopped one.
    fadedOut = fadedOut || (w.Music().Playing && w.Music().Volume == 0.0f);
  }
  ASSERT_TRUE(bot.Done());
  EXPECT_TRUE(fadedOut);
  w.h.Frames(2);
  EXPECT_EQ(w.Music().PlayCount, plays + 1);
  EXPECT_FLOAT_EQ(w.Music().Volume, AudioController::MusicVolume);
}

TEST(AudioController, TheCarBreakingTheFinishGlassPlaysTheWinSound) {
  AudioWorld w;
  auto* glass = w.h.runtime().FindObjectOfType<EndGameMultiplier>();
  ASSERT_NE(glass, nullptr) << "the first level has a glass wall";
  auto* collider = glass->gameObject().GetComponent<platform::Collider2D>();
  ASSERT_NE(collider, nullptr);
  // The handler is called directly with the glass's own collider, so no car has to be driven to
  // the finish and no physics step is needed.
  glass->OnTriggerEnter2D(*collider);
  glass->OnTriggerEnter2D(*collider);  // once only
  ASSERT_EQ(w.Shots().size(), 1u);
  EXPECT_EQ(w.Shots()[0].Clip, w.audio->AudioWin);
  EXPECT_EQ(w.Shots()[0].Source, w.Id(w.audio->UIAudioSource));
}

}  // namespace
}  // namespace orvane
