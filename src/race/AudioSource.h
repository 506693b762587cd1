#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane {

// A playable sound on an object: clip, volume, pitch, loop and playback time. It drives a source
// of the audio device when the runtime has one and keeps the same state itself otherwise, so the
// engine-sound rules behave the same with or without sound output.
class AudioSource : public platform::Component {
 public:
  const std::string& clip() const { return _clip; }
  void SetClip(std::string clipId);
  float volume() const { return _volume; }
  void SetVolume(float volume);
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);

  // Plays clipId once over whatever the source is doing, at volume x the source's volume.
  void PlayOneShot(const std::string& clipId, float volume = 1.0f);

  // Starts the clip from the beginning (a playing source restarts).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // A one-shot of the clip at a world point. Sounds are heard from the car, so the point only
  // matters to a positional output; at full volume by default.
  static void PlayClipAtPoint(platform::Runtime& runtime, const std::string& clipId, const platform::Vector3& position,
                              float volume = 1.0f);

  // The audio device's source this drives (-1 without a device).
  int deviceSource() const { return _deviceSource; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:

  std::string _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playing = false;
  float _time = 0.0f;  // used when there is no audio device
  int _deviceSource = -1;
};

}  // namespace orvane
