#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::platform {

// The audio output: clips registered by id, one-shots and looping sources, one listener volume.
// Operations on an unknown clip or source are ignored.
class IAudioDevice {
 public:
  using SourceId = int;
  static constexpr SourceId InvalidSource = -1;

  virtual ~IAudioDevice() = default;

  // False for a device that only keeps state (no output): it needs a clip's length, not its sound.
  virtual bool PlaysSamples() const { return true; }

  // Mono samples in [-1, 1]. Registering an id again replaces the clip.
  virtual bool AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) = 0;
  // A silent clip of that many samples; a device that plays nothing overrides it to skip the
  // buffer.
  virtual bool AddSilentClip(const std::string& clipId, std::size_t sampleCount, int sampleRate) {
    return AddClip(clipId, std::vector<float>(sampleCount), sampleRate);
  }
  virtual bool HasClip(const std::string& clipId) const = 0;
  virtual float ClipLength(const std::string& clipId) const = 0;

  virtual SourceId CreateSource() = 0;
  virtual void DestroySource(SourceId source) = 0;

  // Plays the clip once over whatever the source is doing, at volume x the source's volume.
  virtual void PlayOneShot(SourceId source, const std::string& clipId, float volume) = 0;

  virtual void SetClip(SourceId source, const std::string& clipId) = 0;
  virtual void SetLoop(SourceId source, bool loop) = 0;
  virtual void SetVolume(SourceId source, float volume) = 0;
  virtual float GetVolume(SourceId source) const = 0;
  virtual void SetPitch(SourceId source, float pitch) = 0;
  virtual float GetPitch(SourceId source) const = 0;
  // Starts the source's clip from its current playback time.
  virtual void Play(SourceId source) = 0;
  // Stops and rewinds to the start.
  virtual void Stop(SourceId source) = 0;
  virtual bool IsPlaying(SourceId source) const = 0;
  virtual float GetTime(SourceId source) const = 0;
  virtual void SetTime(SourceId source, float seconds) = 0;

  // Scales everything; 0 silences all output without stopping anything.
  virtual void SetListenerVolume(float volume) = 0;
  virtual float GetListenerVolume() const = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() const = 0;
};

}  // namespace orvane::platform
