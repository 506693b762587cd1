#pragma once

namespace orvane {

namespace platform {
class IAudioDevice;
namespace synth {
class Bank;
}
}  // namespace platform

// The race's own sounds, made by code: the engine loop, the accelerator kick, the car's explosion
// and the finish chime. Registered on the audio device the first time a race object needs them.
class RaceSounds {
 public:
  static constexpr const char* Engine = "CarEngine";
  static constexpr const char* SpeedUp = "CarSpeedUp";
  static constexpr const char* Explode = "CarExplode";
  static constexpr const char* Checkpoint = "FinishCheckpoint";

  static const platform::synth::Bank& Clips();
  // Adds whichever of the clips the device does not have yet.
  static void EnsureClips(platform::IAudioDevice& device);
};

}  // namespace orvane
