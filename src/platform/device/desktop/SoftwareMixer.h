#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/IAudioDevice.h"

namespace orvane::platform::desktop {

// The game's mixer: every source and one-shot resampled (pitch), scaled (source volume, listener
// volume) and summed into stereo frames. Gains move in short ramps, and a stopped or replaced
// sound fades out over a few milliseconds instead of being cut, so nothing clicks. Not thread-safe:
// the device that owns it serialises calls and Render.
class SoftwareMixer : public IAudioDevice {
 public:
  static constexpr int MaxOneShots = 48;
  // Time for a gain change to take full effect.
  static constexpr double RampSeconds = 0.006;

  explicit SoftwareMixer(int outputRate = 44100);

  bool AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) override;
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

  // Mixes the next frames into out (interleaved left, right), in [-1, 1].
  void Render(float* out, int frames);
  int OutputRate() const { return _outputRate; }
  // Voices still sounding (playing sources, one-shots, fade-out tails).
  int ActiveVoices() const;

 private:
  struct Clip {
    std::vector<float> samples;
    int rate = 0;
  };
  using ClipPtr = std::shared_ptr<const Clip>;

  // One thing being heard: the source's own clip, a one-shot, or a tail fading out.
  struct Voice {
    ClipPtr clip;
    double position = 0.0;  // in clip samples
    float gain = 0.0f;      // current, ramps towards the target
    float scale = 1.0f;     // one-shot volume
    bool fading = false;    // ramps to 0, then ends
  };
  struct Source {
    std::string clipId;
    ClipPtr clip;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    Voice main;
    std::vector<Voice> others;  // one-shots and tails
  };

  Source* Find(SourceId source);
  const Source* Find(SourceId source) const;
  ClipPtr FindClip(const std::string& clipId) const;
  // Keeps what the main voice was playing as a tail that fades out.
  void Release(Source& s);
  // Adds one voice into the frames; false when it has ended.
  bool MixVoice(Voice& voice, float target, double step, bool loop, float* out, int frames);
  int VoiceCount() const;

  int _outputRate;
  float _rampStep;
  std::map<std::string, ClipPtr> _clips;
  std::map<SourceId, Source> _sources;
  std::vector<Voice> _orphans;  // tails of destroyed sources
  SourceId _nextSource = 1;
  float _listenerVolume = 1.0f;
  float _listenerGain = 1.0f;
  bool _muted = false;
};

}  // namespace orvane::platform::desktop
