#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/IAudioDevice.h"
#include "platform/device/desktop/SoftwareMixer.h"

namespace orvane::platform::desktop {

// Real sound output: SDL_mixer opens the device (16-bit stereo) and calls us for every buffer,
// which the game's SoftwareMixer fills. Calls from the main thread and the audio thread's
// buffer fills take turns on one mutex.
//
// Paced by the game clock (for SDL's "disk" driver in headless runs), the sound is mixed as the
// frames advance rather than as the driver asks, so the file holds exactly what a player would
// have heard over the run's game time, however fast the run went.
class MixerAudioDevice : public IAudioDevice {
 public:
  static constexpr int RequestedRate = 44100;
  static constexpr int BufferFrames = 1024;
  // Mixed-ahead sound when paced by the game clock beyond which the game waits for the driver.
  static constexpr double MaxQueuedSeconds = 10.0;

  enum class Pacing { RealTime, GameClock };

  // Opens the system's default output (or SDL_AUDIODRIVER's). Null with why filled in when no
  // output can be opened. Game-clock pacing applies only to the disk driver (a real device
  // keeps its own time); the driver is then told not to wait between buffers.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& why, Pacing pacing = Pacing::RealTime);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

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
  float GetListenerVolume() const override;
  void SetMuted(bool muted) override;
  bool IsMuted() const override;

  // What SDL actually opened, e.g. "disk, 44100 Hz, 2 channels".
  const std::string& Description() const { return _description; }
  Pacing pacing() const { return _pacing; }
  // Game-clock pacing: mixes the sound of the seconds that just passed. Ignored otherwise.
  void Advance(double seconds);

 private:
  MixerAudioDevice(int rate, int channels, Pacing pacing, std::string description);
  static void Fill(void* self, unsigned char* stream, int length);
  void Fill(unsigned char* stream, int length);

  mutable std::mutex _mutex;
  std::condition_variable _queued;
  SoftwareMixer _mixer;
  int _channels;
  Pacing _pacing;
  std::string _description;
  std::vector<float> _frames;
  std::deque<float> _queue;  // game-clock pacing: mixed stereo frames not yet handed out
  double _owedFrames = 0.0;
  bool _draining = false;
  bool _closing = false;
};

}  // namespace orvane::platform::desktop
