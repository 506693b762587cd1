/*
 * Keeps clip, volume, pitch, loop and playback time in fields and forwards changes to an audio
 * device source when one exists. Awake creates that source and OnDestroy releases it; outside that
 * span, or without a device, the fields alone carry the state. Play state and time are then read
 * from the fields, with Update moving the clock, and otherwise from the device.
 */
#include "race/AudioSource.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "race/RaceSounds.h"

namespace orvane {

using platform::IAudioDevice;

namespace {

IAudioDevice* Device(platform::Runtime& runtime) { return runtime.Find<IAudioDevice>(); }

// One shared device source per runtime for sounds played at a point.
struct PointSoundSource {
  // Stays invalid until the first PlayClipAtPoint creates the source, which later calls reuse.
  int id = IAudioDevice::InvalidSource;
};

}  // namespace

void AudioSource::Awake() {
  if (IAudioDevice* device = Device(runtime())) {
    RaceSounds::EnsureClips(*device);
    _deviceSource = device->CreateSource();
    // Setters called before Awake have changed only the fields, so the values are handed to the
    // new source here.
    device->SetClip(_deviceSource, _clip);
    device->SetLoop(_deviceSource, _loop);
    device->SetVolume(_deviceSource, _volume);
    device->SetPitch(_deviceSource, _pitch);
  }
}

void AudioSource::OnDestroy() {
  if (_deviceSource == IAudioDevice::InvalidSource) return;
  if (IAudioDevice* device = Device(runtime())) device->DestroySource(_deviceSource);
  // Makes a second call do nothing and sends later setters back to the fields.
  _deviceSource = IAudioDevice::InvalidSource;
}

void AudioSource::Update() {
  if (_deviceSource != IAudioDevice::InvalidSource || !_playing) return;
  // Pitch scales the clock: a 0.02 s frame at pitch 1.5 adds 0.03 s. With a device source the
  // device keeps the time.
  _time += runtime().time().deltaTime() * _pitch;
}

void AudioSource::SetClip(std::string clipId) {
  _clip = std::move(clipId);
  _time = 0.0f;
  // The device is looked up only when this object has a source, so an invalid id is not passed on.
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetClip(_deviceSource, _clip);
  }
}

void AudioSource::SetVolume(float volume) {
  // NaN fails both comparisons below and would pass through the clamp, so the old volume is kept.
  // Finite values are limited, for example 1.4 to 1.
  if (!std::isfinite(volume)) return;
  _volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetVolume(_deviceSource, _volume);
  }
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  _pitch = pitch;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetPitch(_deviceSource, _pitch);
  }
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetLoop(_deviceSource, _loop);
  }
}

void AudioSource::Play() {
  _playing = true;
  _time = 0.0f;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetTime(_deviceSource, 0.0f);
    device->Play(_deviceSource);
  }
}

void AudioSource::PlayOneShot(const std::string& clipId, float volume) {
  if (clipId.empty() || !std::isfinite(volume)) return;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    // Leaves _playing and _time alone, so the main clip's state is unaffected. Without a source
    // the request is dropped.
    device->PlayOneShot(_deviceSource, clipId, volume);
  }
}

void AudioSource::Stop() {
  _playing = false;
  _time = 0.0f;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->Stop(_deviceSource);
  }
}

bool AudioSource::isPlaying() const {
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    return device->IsPlaying(_deviceSource);
  }
  // Without a source this is simply the flag that Play sets and Stop clears.
  return _playing;
}

float AudioSource::time() const {
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    return device->GetTime(_deviceSource);
  }
  return _time;
}

void AudioSource::SetTime(float seconds) {
  // Unlike volume and pitch, a bad time is not ignored but becomes the start of the clip.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  _time = seconds;
  if (IAudioDevice* device = _deviceSource != IAudioDevice::InvalidSource ? Device(runtime()) : nullptr) {
    device->SetTime(_deviceSource, seconds);
  }
}

void AudioSource::PlayClipAtPoint(platform::Runtime& runtime, const std::string& clipId, const platform::Vector3&,
                                  float volume) {
  IAudioDevice* device = Device(runtime);
  if (device == nullptr || clipId.empty()) return;
  // No Awake need have run before this static call, so the clips are ensured here too.
  RaceSounds::EnsureClips(*device);
  auto& shared = runtime.Get<PointSoundSource>();
  if (shared.id == IAudioDevice::InvalidSource) shared.id = device->CreateSource();
  device->PlayOneShot(shared.id, clipId, volume);
}

}  // namespace orvane
