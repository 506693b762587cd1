#pragma once

#include <string>

#include "platform/core/Component.h"

namespace orvane {

// A clip as the scene data names it: the id the audio device knows it by ("" = no clip).
using AudioClip = std::string;

class AudioController : public platform::Component {
 public:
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

  void MuteAudio(bool mute);
  void PlayMusic();
  void StopMusic();
  void PlayPing();
  void PlayRankUp();
  void PlayGlassBreak();
  void PlayFail();
  void PlayOneShot(const AudioClip& clip);
  void PlayOneShot(const AudioClip& clip, float volume);

  bool IsMuted() const { return _muted; }

 private:
  bool _muted = false;
};

}  // namespace orvane
