#pragma once

#include <string>
#include <vector>

namespace orvane {

namespace platform {
class IAudioDevice;
namespace synth {
class Bank;
}
}  // namespace platform

// The game's interface and music clips, made by code (the same samples on every run). The scene
// data registers them on the audio device and hands their ids to the audio controller.
class SoundBank {
 public:
  static constexpr const char* Ping1 = "Ping1";
  static constexpr const char* Ping2 = "Ping2";
  static constexpr const char* Ping3 = "Ping3";
  static constexpr const char* Ping4 = "Ping4";
  static constexpr const char* Spawn = "Spawn";
  static constexpr const char* Firework = "Firework";
  static constexpr const char* Explosion1 = "Explosion1";
  static constexpr const char* Explosion2 = "Explosion2";
  static constexpr const char* Fail = "Fail";
  static constexpr const char* Win = "GlassBreak";
  static constexpr const char* Rank = "RankUp";
  static constexpr const char* Open = "Open";
  static constexpr const char* CoinUp = "CoinUp";
  static constexpr const char* CoinDown = "CoinDown";
  static constexpr const char* Music = "Music";
  static constexpr const char* Countdown = "CountdownTick";

  static const platform::synth::Bank& Clips();
  static void Register(platform::IAudioDevice& device);
};

}  // namespace orvane
