/*
 * Simulates an audio device without sound: clips are reduced to their length in seconds, and
 * sources are plain records that the setters change. Time stands still until the test calls
 * Advance, which moves playing sources on and ends or wraps them by clip length. Calls on an
 * unknown source id are ignored, and reads give a fixed default.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/device/IAudioDevice.h"

namespace orvane::fakes {

// Keeps source state and records every one-shot exactly as asked, known clip or not.
class FakeAudioDevice : public platform::IAudioDevice {
 public:
  struct OneShot {
    SourceId Source;
    std::string Clip;
    float Volume;
    // What the player hears it at: the listener volume when it was played.
    float ListenerVolume = 1.0f;
  };
  struct Source {
    std::string Clip;
    bool Loop = false;
    bool Playing = false;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float Time = 0.0f;
    int PlayCount = 0;
    int StopCount = 0;
  };

  bool PlaysSamples() const override { return false; }
  bool AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) override {
    if (clipId.empty() || sampleRate <= 0) return false;
    // Only the length is kept: 22050 samples at 44100 per second give 0.5 s. Adding the same id
    // again replaces the length.
    _clips[clipId] = static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
    return true;
  }
  bool HasClip(const std::string& clipId) const override { return _clips.count(clipId) != 0; }
  float ClipLength(const std::string& clipId) const override {
    auto it = _clips.find(clipId);
    return it != _clips.end() ? it->second : 0.0f;
  }

  SourceId CreateSource() override {
    // Ids start at 1 and are not reused after DestroySource, so an old id cannot reach a newer
    // source.
    SourceId id = _nextSource++;
    _sources[id] = Source{};
    return id;
  }
  void DestroySource(SourceId source) override { _sources.erase(source); }

  void PlayOneShot(SourceId source, const std::string& clipId, float volume) override {
    _oneShots.push_back({source, clipId, volume, _listenerVolume});
  }

  void SetClip(SourceId source, const std::string& clipId) override {
    if (Source* s = Find(source)) {
      s->Clip = clipId;
      // A new clip starts from its beginning, but a source that was playing goes on playing.
      s->Time = 0.0f;
    }
  }
  void SetLoop(SourceId source, bool loop) override {
    if (Source* s = Find(source)) s->Loop = loop;
  }
  void SetVolume(SourceId source, float volume) override {
    if (Source* s = Find(source)) s->Volume = volume;
  }
  float GetVolume(SourceId source) const override {
    const Source* s = Find(source);
    return s != nullptr ? s->Volume : 0.0f;
  }
  void SetPitch(SourceId source, float pitch) override {
    if (Source* s = Find(source)) s->Pitch = pitch;
  }
  float GetPitch(SourceId source) const override {
    const Source* s = Find(source);
    return s != nullptr ? s->Pitch : 1.0f;
  }
  void Play(SourceId source) override {
    if (Source* s = Find(source)) {
      // Does not rewind: playback continues from the current time, which is zero after Stop or set
      // by SetTime.
      s->Playing = true;
      ++s->PlayCount;
    }
  }
  void Stop(SourceId source) override {
    if (Source* s = Find(source)) {
      s->Playing = false;
      s->Time = 0.0f;
      ++s->StopCount;
    }
  }
  bool IsPlaying(SourceId source) const override {
    const Source* s = Find(source);
    return s != nullptr && s->Playing;
  }
  float GetTime(SourceId source) const override {
    const Source* s = Find(source);
    return s != nullptr ? s->Time : 0.0f;
  }
  void SetTime(SourceId source, float seconds) override {
    if (Source* s = Find(source)) s->Time = seconds;
  }

  void SetListenerVolume(float volume) override { _listenerVolume = volume; }
  float GetListenerVolume() const override { return _listenerVolume; }
  void SetMuted(bool muted) override { _muted = muted; }
  bool IsMuted() const override { return _muted; }

  // Moves playing sources on; a clip that is not looping stops at its end.
  void Advance(float seconds) {
    for (auto& entry : _sources) {
      Source& s = entry.second;
      if (!s.Playing) continue;
      // Pitch scales the speed: 0.5 s at pitch 2 moves the source on by 1 s.
      s.Time += seconds * s.Pitch;
      const float length = ClipLength(s.Clip);
      if (s.Time < length) continue;
      // With a 0.5 s clip, a source at 0.4 s advanced by 0.3 s reaches 0.7 s; looping it wraps to
      // 0.2 s, otherwise it stops at zero. An unknown clip has length 0 and stops even when
      // looping, because subtracting zero would never end the loop.
      if (s.Loop && length > 0.0f) {
        while (s.Time >= length) s.Time -= length;
      } else {
        // Reaching the end does not raise StopCount, so that counter shows only explicit Stop
        // calls.
        s.Playing = false;
        s.Time = 0.0f;
      }
    }
  }

  const std::vector<OneShot>& OneShots() const { return _oneShots; }
  void ClearOneShots() { _oneShots.clear(); }
  // Null for an unknown id. The pointer stays valid while other sources come and go, until this
  // one is destroyed.
  const Source* SourceState(SourceId source) const { return Find(source); }
  std::size_t SourceCount() const { return _sources.size(); }

 private:
  Source* Find(SourceId source) {
    auto it = _sources.find(source);
    return it != _sources.end() ? &it->second : nullptr;
  }
  const Source* Find(SourceId source) const {
    auto it = _sources.find(source);
    return it != _sources.end() ? &it->second : nullptr;
  }

  std::map<std::string, float> _clips;
  std::map<SourceId, Source> _sources;
  std::vector<OneShot> _oneShots;
  SourceId _nextSource = 1;
  float _listenerVolume = 1.0f;
  bool _muted = false;
};

}  // namespace orvane::fakes
