/*
 * Mixes clips into stereo blocks. Control calls only change the state of sources and voices;
 * Render then advances each voice through MixVoice, sums them into a mono buffer, applies the
 * listener gain and limiter, and writes the result to both channels. A source has one main voice
 * plus a list of one-shots and fading tails. Stopping, jumping or swapping a clip goes through
 * Release, which moves the audible part into that list so the main voice can be reset at once.
 */
#include "platform/device/desktop/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace orvane::platform::desktop {

namespace {

// NaN would pass straight through std::clamp, so non-finite values become 0 here.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Transparent below 0.8, then bends smoothly towards 1 so a pile-up of sounds never hard-clips.
float SoftLimit(float x) {
  const float a = std::fabs(x);
  if (a <= 0.8f) return x;
  // The curve meets the straight part at 0.8 with the same slope: an input of 1.0 gives about
  // 0.95, and large inputs approach 1.
  const float bent = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
  return x < 0.0f ? -bent : bent;
}

}  // namespace

// The ramp step is the gain change per frame, so a full 0 to 1 swing takes RampSeconds. At 44100
// that is 1/264.6, or about 265 frames. It reads _outputRate after the fallback is applied, which
// relies on _outputRate being declared first in the class.
SoftwareMixer::SoftwareMixer(int outputRate)
    : _outputRate(outputRate > 0 ? outputRate : 44100),
      _rampStep(static_cast<float>(1.0 / (RampSeconds * _outputRate))) {}

bool SoftwareMixer::AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) {
  if (clipId.empty() || sampleRate <= 0) return false;
  for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  auto clip = std::make_shared<Clip>();
  clip->samples = std::move(samples);
  clip->rate = sampleRate;
  // Replacing an id leaves running voices alone: they share ownership of the old clip and keep its
  // samples alive.
  _clips[clipId] = std::move(clip);
  return true;
}

bool SoftwareMixer::HasClip(const std::string& clipId) const { return _clips.count(clipId) != 0; }

float SoftwareMixer::ClipLength(const std::string& clipId) const {
  ClipPtr clip = FindClip(clipId);
  return clip ? static_cast<float>(static_cast<double>(clip->samples.size()) / clip->rate) : 0.0f;
}

SoftwareMixer::ClipPtr SoftwareMixer::FindClip(const std::string& clipId) const {
  auto it = _clips.find(clipId);
  return it != _clips.end() ? it->second : nullptr;
}

IAudioDevice::SourceId SoftwareMixer::CreateSource() {
  SourceId id = _nextSource++;
  _sources[id] = Source{};
  return id;
}

void SoftwareMixer::DestroySource(SourceId source) {
  Source* s = Find(source);
  if (s == nullptr) return;
  // What is still sounding fades out rather than stopping dead.
  Release(*s);
  for (Voice& v : s->others) {
    v.fading = true;
    // Voices live inside the source, so they must move to _orphans before the erase below.
    _orphans.push_back(std::move(v));
  }
  _sources.erase(source);
}

SoftwareMixer::Source* SoftwareMixer::Find(SourceId source) {
  auto it = _sources.find(source);
  return it != _sources.end() ? &it->second : nullptr;
}

const SoftwareMixer::Source* SoftwareMixer::Find(SourceId source) const {
  auto it = _sources.find(source);
  return it != _sources.end() ? &it->second : nullptr;
}

// Counts one-shots and tails across all sources plus orphans, but not main voices. PlayOneShot
// compares this figure with MaxOneShots.
int SoftwareMixer::VoiceCount() const {
  int count = static_cast<int>(_orphans.size());
  for (const auto& entry : _sources) count += static_cast<int>(entry.second.others.size());
  return count;
}

void SoftwareMixer::Release(Source& s) {
  // With the gain at 0 nothing is audible, so no tail is needed.
  if (!s.playing || !s.main.clip || s.main.gain <= 0.0f) return;
  Voice tail = s.main;
  tail.fading = true;
  s.others.push_back(std::move(tail));
  // The tail carries on from the old gain while the main voice restarts from silence, so the two
  // do not sound double.
  s.main.gain = 0.0f;
}

void SoftwareMixer::PlayOneShot(SourceId source, const std::string& clipId, float volume) {
  Source* s = Find(source);
  ClipPtr clip = FindClip(clipId);
  if (s == nullptr || !clip || clip->samples.empty()) return;
  // The limit is shared by all sources, but room is made only within this one. A source with no
  // extra voices drops the request when the limit is reached.
  if (VoiceCount() >= MaxOneShots) {
    // The oldest one-shot of this source makes room; its sound has mostly gone by now.
    if (s->others.empty()) return;
    s->others.erase(s->others.begin());
  }
  Voice voice;
  voice.clip = std::move(clip);
  voice.scale = Clamp01(volume);
  voice.gain = s->volume;  // the clip's own attack shapes its start
  s->others.push_back(std::move(voice));
}

void SoftwareMixer::SetClip(SourceId source, const std::string& clipId) {
  Source* s = Find(source);
  if (s == nullptr) return;
  Release(*s);
  s->clipId = clipId;
  // Null when the clip is not registered yet; the id is kept so that Play can look it up again.
  s->clip = FindClip(clipId);
  s->main = Voice{};
  s->main.clip = s->clip;
  s->playing = false;
}

void SoftwareMixer::SetLoop(SourceId source, bool loop) {
  if (Source* s = Find(source)) s->loop = loop;
}

void SoftwareMixer::SetVolume(SourceId source, float volume) {
  if (Source* s = Find(source)) s->volume = Clamp01(volume);
}

float SoftwareMixer::GetVolume(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->volume : 0.0f;
}

void SoftwareMixer::SetPitch(SourceId source, float pitch) {
  if (Source* s = Find(source); s != nullptr && std::isfinite(pitch)) s->pitch = pitch;
}

float SoftwareMixer::GetPitch(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->pitch : 1.0f;
}

void SoftwareMixer::Play(SourceId source) {
  Source* s = Find(source);
  if (s == nullptr) return;
  // A clip registered after it was assigned is picked up here.
  if (!s->clip) s->clip = FindClip(s->clipId);
  if (!s->clip || s->clip->samples.empty()) return;
  // Playing again while already playing neither restarts nor disturbs the sound.
  if (s->playing) return;
  if (s->main.clip != s->clip) {
    s->main = Voice{};
    s->main.clip = s->clip;
  }
  if (s->main.position >= static_cast<double>(s->clip->samples.size())) s->main.position = 0.0;
  // Starting from 0 lets MixVoice ramp the sound in, even from the middle of a clip.
  s->main.gain = 0.0f;
  s->main.fading = false;
  s->playing = true;
}

void SoftwareMixer::Stop(SourceId source) {
  Source* s = Find(source);
  if (s == nullptr) return;
  Release(*s);
  s->playing = false;
  s->main.position = 0.0;
  s->main.gain = 0.0f;
}

bool SoftwareMixer::IsPlaying(SourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->playing;
}

float SoftwareMixer::GetTime(SourceId source) const {
  const Source* s = Find(source);
  if (s == nullptr || !s->main.clip) return 0.0f;
  // Measured in clip time at the clip's own rate, so it runs faster than real time when the pitch
  // is above 1.
  return static_cast<float>(s->main.position / s->main.clip->rate);
}

void SoftwareMixer::SetTime(SourceId source, float seconds) {
  Source* s = Find(source);
  if (s == nullptr || !s->main.clip || !std::isfinite(seconds)) return;
  const double length = static_cast<double>(s->main.clip->samples.size());
  const double position = std::clamp(static_cast<double>(seconds) * s->main.clip->rate, 0.0, length);
  // A move of less than one sample is ignored, sparing a pointless fade.
  if (std::fabs(position - s->main.position) < 1.0) return;
  // A jump while sounding: the old place fades out and the new one fades in.
  Release(*s);
  s->main.position = position;
}

void SoftwareMixer::SetListenerVolume(float volume) { _listenerVolume = Clamp01(volume); }

int SoftwareMixer::ActiveVoices() const {
  int count = VoiceCount();
  for (const auto& entry : _sources) count += entry.second.playing ? 1 : 0;
  return count;
}

bool SoftwareMixer::MixVoice(Voice& voice, float target, double step, bool loop, float* out, int frames) {
  const std::vector<float>& samples = voice.clip->samples;
  const double n = static_cast<double>(samples.size());
  if (samples.empty()) return false;
  // Tails head for silence whatever the source's volume is now.
  if (voice.fading) target = 0.0f;
  step = std::max(step, 0.0);
  for (int i = 0; i < frames; ++i) {
    if (voice.gain < target) {
      voice.gain = std::min(target, voice.gain + _rampStep);
    } else if (voice.gain > target) {
      voice.gain = std::max(target, voice.gain - _rampStep);
    }
    if (voice.fading && voice.gain <= 0.0f) return false;
    if (voice.position >= n) {
      if (!loop) return false;
      // A large step can pass the end by more than one clip length, so the remainder is taken
      // instead of subtracting once.
      voice.position = std::fmod(voice.position, n);
    }
    const auto index = static_cast<std::size_t>(voice.position);
    const float frac = static_cast<float>(voice.position - static_cast<double>(index));
    const float a = samples[index];
    // Past the last sample a loop blends into its first sample and other sounds blend into
    // silence. For example, position 2.25 between 0.4 and 0.8 gives 0.5.
    const float b = index + 1 < samples.size() ? samples[index + 1] : (loop ? samples[0] : 0.0f);
    out[i] += voice.gain * voice.scale * (a + frac * (b - a));
    voice.position += step;
  }
  return loop || voice.position < n;
}

void SoftwareMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::vector<float> mono(static_cast<std::size_t>(frames), 0.0f);
  for (auto& entry : _sources) {
    Source& s = entry.second;
    const double pitch = std::max(0.0f, s.pitch);
    // Clip samples to move per output frame: a 22050 clip on a 44100 output moves 0.5 at pitch 1
    // and 1.0 at pitch 2.
    auto stepOf = [&](const Voice& v) { return pitch * v.clip->rate / _outputRate; };
    if (s.playing && s.main.clip) {
      if (!MixVoice(s.main, s.volume, stepOf(s.main), s.loop, mono.data(), frames)) {
        s.playing = false;
        s.main.position = 0.0;
        s.main.gain = 0.0f;
      }
    }
    auto& others = s.others;
    // The removal pass is also the mixing pass: the predicate adds the voice to the buffer and
    // reports whether it has ended.
    others.erase(std::remove_if(others.begin(), others.end(),
                                [&](Voice& v) {
                                  // Only tails may wrap, so a looping sound stopped near its end
                                  // can finish its fade; one-shots play through once.
                                  return !MixVoice(v, s.volume, stepOf(v), v.fading && s.loop, mono.data(), frames);
                                }),
                 others.end());
  }
  _orphans.erase(std::remove_if(_orphans.begin(), _orphans.end(),
                                [&](Voice& v) {
                                  // The source is gone, so orphans fade at normal pitch without
                                  // looping.
                                  return !MixVoice(v, 0.0f, static_cast<double>(v.clip->rate) / _outputRate, false,
                                                   mono.data(), frames);
                                }),
                 _orphans.end());

  // Muting only ramps the final gain; voices keep advancing, so unmuting resumes at the current
  // place.
  const float target = _muted ? 0.0f : _listenerVolume;
  for (int i = 0; i < frames; ++i) {
    if (_listenerGain < target) {
      _listenerGain = std::min(target, _listenerGain + _rampStep);
    } else if (_listenerGain > target) {
      _listenerGain = std::max(target, _listenerGain - _rampStep);
    }
    const float v = SoftLimit(mono[static_cast<std::size_t>(i)] * _listenerGain);
    out[2 * i] = v;
    out[2 * i + 1] = v;
  }
}

}  // namespace orvane::platform::desktop
