#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace orvane {

class AudioSource;

// A clip as the scene data names it: the id the audio device knows it by ("" = no clip).
using AudioClip = std::string;

// One call per sound for the rest of the game. Clips and sources come from the scene data; the
// mute lives in the audio device's listener volume.
class AudioController : public platform::Component {
 public:
  static constexpr float MusicVolume = 0.4f;
  static constexpr float MusicFadeSeconds = 2.0f;
  static constexpr float DelayedSoundSeconds = 0.55f;
  static constexpr float FireworkVolume = 0.8f;
  static constexpr float RankVolume = 0.55f;
  static constexpr float CoinDownVolume = 0.4f;

  AudioClip AudioPing1;
  AudioClip AudioPing2;
  AudioClip AudioPing3;
  AudioClip AudioPing4;
  AudioClip AudioSpawn;
  AudioClip AudioFirework;
  AudioClip AudioExplosion1;
  AudioClip AudioExplosion2;
  AudioClip AudioFail;
  AudioClip AudioWin;
  AudioClip AudioRank;
  AudioClip AudioOpen;
  AudioClip AudioCoinUp;
  AudioClip AudioCoinDown;
  AudioClip AudioMusic;
  AudioClip AudioCountdown;

  AudioSource* UIAudioSource = nullptr;    // interface sounds and most one-shots
  AudioSource* BallAudioSource = nullptr;  // pings and the delayed rank sound
  AudioSource* MusicAudioSource = nullptr;

  void Start() override;

  void MuteAudio(bool mute);
  void PlayMusic();
  void StopMusic();
  void PlayPing();
  void PlayRankUp();
  void PlayGlassBreak();
  void PlayFail();
  void PlayOneShot(const AudioClip& clip);
  void PlayOneShot(const AudioClip& clip, float volume);

  // Whether the listener volume is 0.
  bool IsMuted() const;

 private:
  platform::Routine PlayAfter(float seconds, AudioSource* source, AudioClip clip, float volume);

  platform::Tween _musicFade;
};

}  // namespace orvane
