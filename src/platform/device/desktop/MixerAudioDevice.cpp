/*
 * Opens an SDL_mixer output and feeds it from the game's own mixer through the music hook. In real
 * time the audio thread renders each buffer as the driver asks for it. Paced by the game clock,
 * Advance renders into a queue on the caller's thread and the audio thread's Fill only takes from
 * it. One mutex guards mixer, queue and flags, and one condition variable serves Advance, Fill and
 * the destructor, so every change notifies all waiters.
 */
#include "platform/device/desktop/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orvane::platform::desktop {

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& why, Pacing pacing) {
  const char* named = std::getenv("SDL_AUDIODRIVER");
  if (pacing == Pacing::GameClock && (named == nullptr || std::string(named) != "disk")) pacing = Pacing::RealTime;
  // The disk driver otherwise sleeps a buffer's length after each one, as a sound card would.
  if (pacing == Pacing::GameClock) setenv("SDL_DISKAUDIODELAY", "0", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // The error text is copied before any clean-up call can replace it.
    why = std::string("SDL audio did not start: ") + SDL_GetError();
    return nullptr;
  }
  // Our mixer writes 16-bit stereo itself; only the rate may follow the hardware.
  if (Mix_OpenAudioDevice(RequestedRate, AUDIO_S16SYS, 2, BufferFrames, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) !=
      0) {
    why = std::string("no audio output: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1 || rate <= 0) {
    why = "the audio output opened in a format we cannot write";
    // From here on, clean-up undoes both steps in reverse order: first the device, then the audio
    // subsystem.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string description = std::string(driver ? driver : "?") + ", " + std::to_string(rate) + " Hz, " +
                            std::to_string(channels) + " channels" +
                            (pacing == Pacing::GameClock ? ", paced by the game clock" : "");
  // The constructor is private, so make_unique cannot be used. The mixer gets the rate that was
  // actually opened, which may differ from the requested one.
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(rate, channels, pacing, std::move(description)));
  // Hooked last, because the audio thread may call Fill as soon as this is set. SDL_mixer keeps
  // the raw pointer, so the destructor has to unhook it.
  Mix_HookMusic(&MixerAudioDevice::Fill, device.get());
  return device;
}

MixerAudioDevice::MixerAudioDevice(int rate, int channels, Pacing pacing, std::string description)
    : _mixer(rate), _channels(channels), _pacing(pacing), _description(std::move(description)) {}

MixerAudioDevice::~MixerAudioDevice() {
  {
    std::unique_lock<std::mutex> lock(_mutex);
    // What the game has played is written out before the device goes, the last part padded out
    // to a whole buffer.
    _draining = true;
    // Wakes a Fill waiting for a full buffer, which now accepts a partial one. The wait below ends
    // after five seconds even if the driver has stopped taking sound.
    _queued.notify_all();
    if (_pacing == Pacing::GameClock) _queued.wait_for(lock, std::chrono::seconds(5), [&] { return _queue.empty(); });
    // A fill waiting for the game clock must return before SDL_mixer can take its lock.
    _closing = true;
  }
  _queued.notify_all();
  // Once the hook is gone no new Fill can start with this object, so its members can be destroyed.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioDevice::Fill(void* self, unsigned char* stream, int length) {
  static_cast<MixerAudioDevice*>(self)->Fill(stream, length);
}

void MixerAudioDevice::Advance(double seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (_pacing != Pacing::GameClock || !(seconds > 0.0)) return;
  {
    std::unique_lock<std::mutex> lock(_mutex);
    // A run far ahead of the driver waits for it rather than losing sound.
    const auto limit = static_cast<std::size_t>(MaxQueuedSeconds * _mixer.OutputRate()) * 2;
    _queued.wait_for(lock, std::chrono::seconds(1), [&] { return _queue.size() < limit; });
    // The fraction of a frame is carried over so that rounding does not build up. At 44100 Hz,
    // steps of 1/128 s are 344.53125 frames: the first call mixes 344, the second 345 with 0.0625
    // left.
    _owedFrames += seconds * _mixer.OutputRate();
    const int frames = static_cast<int>(_owedFrames);
    _owedFrames -= frames;
    std::vector<float> mixed(static_cast<std::size_t>(frames) * 2, 0.0f);
    _mixer.Render(mixed.data(), frames);
    _queue.insert(_queue.end(), mixed.begin(), mixed.end());
  }
  _queued.notify_all();
}

void MixerAudioDevice::Fill(unsigned char* stream, int length) {
  // A stereo buffer of 4096 bytes holds 2048 samples, or 1024 frames.
  const int frames = length / static_cast<int>(sizeof(std::int16_t)) / _channels;
  std::unique_lock<std::mutex> lock(_mutex);
  const auto wanted = static_cast<std::size_t>(frames) * 2;
  // Starting from silence means a queue that runs short at the end leaves the rest of the buffer
  // quiet.
  _frames.assign(wanted, 0.0f);
  if (_pacing == Pacing::GameClock) {
    // The driver writes as fast as it is fed: wait for the game to have played this much.
    _queued.wait(lock, [&] { return _closing || _draining || _queue.size() >= wanted; });
    // At the end nothing more is coming; a pause keeps the driver from racing through silence
    // until the device is closed.
    if (_queue.empty()) _queued.wait_for(lock, std::chrono::milliseconds(10));
    const std::size_t taken = std::min(wanted, _queue.size());
    std::copy(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(taken), _frames.begin());
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(taken));
    // Tells Advance that there is room and the destructor that the queue may be empty.
    _queued.notify_all();
  } else {
    _mixer.Render(_frames.data(), frames);
  }
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(_channels), 0);
  // Clamping first keeps loud mixes from wrapping around: 1.5 becomes 32767, and 0.5 becomes
  // 16384.
  auto pcm = [](float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  for (int i = 0; i < frames; ++i) {
    const float left = _frames[static_cast<std::size_t>(2 * i)];
    const float right = _frames[static_cast<std::size_t>(2 * i + 1)];
    std::int16_t* frame = out.data() + static_cast<std::ptrdiff_t>(i) * _channels;
    // Mono output gets the average of both sides. With more than two channels only the first two
    // carry sound and the others stay zero.
    if (_channels == 1) {
      frame[0] = pcm(0.5f * (left + right));
    } else {
      frame[0] = pcm(left);
      frame[1] = pcm(right);
    }
  }
  std::memcpy(stream, out.data(), std::min(static_cast<std::size_t>(length), out.size() * sizeof(std::int16_t)));
}

// Every call goes to the mixer under the lock the audio thread also takes.
#define ORVANE_LOCKED(expr)                      \
  std::lock_guard<std::mutex> lock(_mutex); \
  return expr

// The lock is held until the mixer's call has returned, so a buffer is not rendered halfway
// through a change. The mutex is not recursive, so these methods must not be called with it
// already held.
bool MixerAudioDevice::AddClip(const std::string& clipId, std::vector<float> samples, int sampleRate) {
  ORVANE_LOCKED(_mixer.AddClip(clipId, std::move(samples), sampleRate));
}
bool MixerAudioDevice::HasClip(const std::string& clipId) const { ORVANE_LOCKED(_mixer.HasClip(clipId)); }
float MixerAudioDevice::ClipLength(const std::string& clipId) const { ORVANE_LOCKED(_mixer.ClipLength(clipId)); }
IAudioDevice::SourceId MixerAudioDevice::CreateSource() { ORVANE_LOCKED(_mixer.CreateSource()); }
void MixerAudioDevice::DestroySource(SourceId source) { ORVANE_LOCKED(_mixer.DestroySource(source)); }
void MixerAudioDevice::PlayOneShot(SourceId source, const std::string& clipId, float volume) {
  ORVANE_LOCKED(_mixer.PlayOneShot(source, clipId, volume));
}
void MixerAudioDevice::SetClip(SourceId source, const std::string& clipId) {
  ORVANE_LOCKED(_mixer.SetClip(source, clipId));
}
void MixerAudioDevice::SetLoop(SourceId source, bool loop) { ORVANE_LOCKED(_mixer.SetLoop(source, loop)); }
void MixerAudioDevice::SetVolume(SourceId source, float volume) { ORVANE_LOCKED(_mixer.SetVolume(source, volume)); }
float MixerAudioDevice::GetVolume(SourceId source) const { ORVANE_LOCKED(_mixer.GetVolume(source)); }
void MixerAudioDevice::SetPitch(SourceId source, float pitch) { ORVANE_LOCKED(_mixer.SetPitch(source, pitch)); }
float MixerAudioDevice::GetPitch(SourceId source) const { ORVANE_LOCKED(_mixer.GetPitch(source)); }
// Paced by the game clock, this is heard from the next Advance on; sound already queued stays as
// it was mixed.
void MixerAudioDevice::Play(SourceId source) { ORVANE_LOCKED(_mixer.Play(source)); }
void MixerAudioDevice::Stop(SourceId source) { ORVANE_LOCKED(_mixer.Stop(source)); }
bool MixerAudioDevice::IsPlaying(SourceId source) const { ORVANE_LOCKED(_mixer.IsPlaying(source)); }
float MixerAudioDevice::GetTime(SourceId source) const { ORVANE_LOCKED(_mixer.GetTime(source)); }
void MixerAudioDevice::SetTime(SourceId source, float seconds) { ORVANE_LOCKED(_mixer.SetTime(source, seconds)); }
void MixerAudioDevice::SetListenerVolume(float volume) { ORVANE_LOCKED(_mixer.SetListenerVolume(volume)); }
float MixerAudioDevice::GetListenerVolume() const { ORVANE_LOCKED(_mixer.GetListenerVolume()); }
void MixerAudioDevice::SetMuted(bool muted) { ORVANE_LOCKED(_mixer.SetMuted(muted)); }
bool MixerAudioDevice::IsMuted() const { ORVANE_LOCKED(_mixer.IsMuted()); }

#undef ORVANE_LOCKED

}  // namespace orvane::platform::desktop
