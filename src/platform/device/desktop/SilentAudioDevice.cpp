/*
 * Simulates playback with numbers alone: clips are kept as lengths in seconds, sources as a
 * position, flags and levels. Time stands still until Advance moves the playing sources and wraps
 * or stops them at the clip's end. Play needs a registered clip on the source, so clips are added
 * and assigned before it. Calls with an unknown source id change nothing, and the getters then
 * return fixed defaults.
 */
#include "platform/device/desktop/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace orvane::platform::desktop {

bool SilentAudioDevice::AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) {
  // Only the number of samples matters here; the data itself is dropped.
  return AddSilentClip(clipId, samples.size(), sampleRate);
}

bool SilentAudioDevice::AddSilentClip(const std::string& clipId, std::size_t sampleCount, int sampleRate) {
  if (clipId.empty() || sampleRate <= 0) return false;
  // Divides in double before narrowing: 22050 samples at 44100 give 0.5 seconds. Adding an
  // existing id replaces its length.
  _clipLengths[clipId] = static_cast<float>(static_cast<double>(sampleCount) / sampleRate);
  return true;
}

bool SilentAudioDevice::HasClip(const std::string& clipId) const { return _clipLengths.count(clipId) != 0; }

float SilentAudioDevice::ClipLength(const std::string& clipId) const {
  auto it = _clipLengths.find(clipId);
  return it != _clipLengths.end() ? it->second : 0.0f;
}

IAudioDevice::SourceId SilentAudioDevice::CreateSource() {
  // Ids count up from 1 and are not handed out again after DestroySource, so a stale id cannot
  // reach a newer source.
  SourceId id = _nextSource++;
  _sources[id] = Source{};
  return id;
}

void SilentAudioDevice::DestroySource(SourceId source) { _sources.erase(source); }

SilentAudioDevice::Source* SilentAudioDevice::Find(SourceId source) {
  auto it = _sources.find(source);
  return it != _sources.end() ? &it->second : nullptr;
}

const SilentAudioDevice::Source* SilentAudioDevice::Find(SourceId source) const {
  auto it = _sources.find(source);
  return it != _sources.end() ? &it->second : nullptr;
}

void SilentAudioDevice::PlayOneShot(SourceId source, const std::string& clipId, float volume) {
  (void)volume;
  // One-shots are only counted, never tracked as playing, so IsPlaying and Advance know nothing of
  // them.
  if (Find(source) == nullptr || !HasClip(clipId)) return;
  ++_oneShotCount;
  _lastOneShotClip = clipId;
}

void SilentAudioDevice::SetClip(SourceId source, const std::string& clipId) {
  if (Source* s = Find(source)) {
    s->clip = clipId;
    s->time = 0.0f;
  }
}

void SilentAudioDevice::SetLoop(SourceId source, bool loop) {
  if (Source* s = Find(source)) s->loop = loop;
}

void SilentAudioDevice::SetVolume(SourceId source, float volume) {
  if (Source* s = Find(source)) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

float SilentAudioDevice::GetVolume(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->volume : 0.0f;
}

void SilentAudioDevice::SetPitch(SourceId source, float pitch) {
  if (Source* s = Find(source)) s->pitch = pitch;
}

float SilentAudioDevice::GetPitch(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->pitch : 1.0f;
}

void SilentAudioDevice::Play(SourceId source) {
  Source* s = Find(source);
  if (s == nullptr || !HasClip(s->clip)) return;
  // A position at the clip's end starts over; any earlier position, such as one set by SetTime, is
  // kept.
  if (s->time >= ClipLength(s->clip)) s->time = 0.0f;
  s->playing = true;
}

void SilentAudioDevice::Stop(SourceId source) {
  if (Source* s = Find(source)) {
    s->playing = false;
    s->time = 0.0f;
  }
}

bool SilentAudioDevice::IsPlaying(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->playing;
}

float SilentAudioDevice::GetTime(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->time : 0.0f;
}

void SilentAudioDevice::SetTime(SourceId source, float seconds) {
  // An unregistered clip has length 0, so the position then becomes 0.
  if (Source* s = Find(source)) s->time = std::clamp(seconds, 0.0f, ClipLength(s->clip));
}

void SilentAudioDevice::SetListenerVolume(float volume) { _listenerVolume = std::clamp(volume, 0.0f, 1.0f); }

void SilentAudioDevice::Advance(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (!(seconds > 0.0f)) return;
  for (auto& entry : _sources) {
    Source& s = entry.second;
    if (!s.playing) continue;
    const float length = ClipLength(s.clip);
    // A negative pitch counts as 0 and holds the position still.
    s.time += seconds * std::max(s.pitch, 0.0f);
    if (s.time < length) continue;
    if (s.loop && length > 0.0f) {
      // Keeps the overshoot: a 2-second loop at 1.5 advanced by 1 second reaches 2.5 and wraps to
      // 0.5. The length test above avoids a division by zero.
      s.time = std::fmod(s.time, length);
    } else {
      s.playing = false;
      s.time = 0.0f;
    }
  }
}

const std::string& SilentAudioDevice::ClipOf(SourceId source) const {
  // Static because the caller receives a reference, which must outlive this call.
  static const std::string none;
  const Source* s = Find(source);
  return s != nullptr ? s->clip : none;
}

bool SilentAudioDevice::IsLooping(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->loop;
}

}  // namespace orvane::platform::desktop
