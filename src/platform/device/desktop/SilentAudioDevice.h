#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/device/IAudioDevice.h"

namespace orvane::platform::desktop {

// An audio device that plays nothing but keeps every piece of state a real one has, so the game
// runs headless and tests can read volumes, playing flags and playback times. Advance moves the
// playback clock.
class SilentAudioDevice : public IAudioDevice {
 public:
  bool PlaysSamples() const override { return false; }
  bool AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) override;
  bool AddSilentClip(const std::string& clipId, std::size_t sampleCount, int sampleRate) override;
  bool HasClip(const std::string& clipId) const override;
  float ClipLength(const std::string& clipId) const override;

  SourceId CreateSource() override;
  void DestroySource(SourceId source) override;

  void PlayOneShot(SourceId source, const std::string& clipId, float volume) override;

  void SetClip(SourceId source, const std::string& clipId) override;
  void SetLoop(SourceId source, bool loop) override;
  void SetVolume(SourceId source, float volume) override;
  float GetVolume(SourceId source) const override;
  void SetPitch(SourceId source, float pitch) override;
  float GetPitch(SourceId source) const override;
  void Play(SourceId source) override;
  void Stop(SourceId source) override;
  bool IsPlaying(SourceId source) const override;
  float GetTime(SourceId source) const override;
  void SetTime(SourceId source, float seconds) override;

  void SetListenerVolume(float volume) override;
  float GetListenerVolume() const override { return _listenerVolume; }
  void SetMuted(bool muted) override { _muted = muted; }
  bool IsMuted() const override { return _muted; }

  // Moves every playing source on by seconds x its pitch; a clip that is not looping stops at its end.
  void Advance(float seconds);

  int OneShotCount() const { return _oneShotCount; }
  const std::string& LastOneShotClip() const { return _lastOneShotClip; }
  const std::string& ClipOf(SourceId source) const;
  bool IsLooping(SourceId source) const;

 private:
  struct Source {
    std::string clip;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float time = 0.0f;
  };
  Source* Find(SourceId source);
  const Source* Find(SourceId source) const;

  std::map<std::string, float> _clipLengths;
  std::map<SourceId, Source> _sources;
  SourceId _nextSource = 1;
  float _listenerVolume = 1.0f;
  bool _muted = false;
  int _oneShotCount = 0;
  std::string _lastOneShotClip;
};

}  // namespace orvane::platform::desktop
