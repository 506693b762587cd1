#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::platform {
class Runtime;
}

namespace orvane::app {

// What the race strip looks at in one display frame of the race.
struct RaceFrame {
  double time = 0;        // game time
  bool racing = false;    // the race has started and has not yet ended
  bool finished = false;  // the car has crossed the finish
  bool grounded = false;  // a wheel or the body touches the track
  platform::Vector2 velocity{0, 0};
  float angle = 0;            // the car's rotation, degrees
  float angularVelocity = 0;  // degrees a second
  int coins = 0;              // picked in this race

  // The player's race as it stands; none before the gameplay scene has a car.
  static std::optional<RaceFrame> Read(platform::Runtime& runtime);
};

// Picks five moments of one race from its own state: the start in the race lane, the steepest
// climb, the wildest spin in the air, the thick of a coin run and the finish. Each frame it says
// which moments this frame now shows best; the strip keeps that frame's picture in their place.
class RaceMoments {
 public:
  enum Moment { Start, Climb, AirSpin, CoinRun, Finish, MomentCount };
  static constexpr std::array<const char*, MomentCount> Names{"start", "climb", "air spin", "coin run", "finish"};

  // The start is shown once the car is in the race lane; the finish a little after the line,
  // when the confetti is out.
  static constexpr double StartAfter = 0.7;
  static constexpr double FinishAfter = 0.4;
  // A climb is the car on the track, nose up at least this much; a better one must beat the
  // kept one by a margin, so a long slope is not drawn every frame.
  static constexpr float MinClimbDegrees = 10.0f;
  static constexpr float ClimbMargin = 3.0f;
  // A spin: this long in the air, turning at least this fast; the more upside down the better.
  static constexpr double MinAirSeconds = 0.25;
  static constexpr float MinSpinSpeed = 120.0f;
  static constexpr float MinTilt = 30.0f;
  static constexpr float TiltMargin = 8.0f;
  // A coin run counts the coins picked in this window up to the frame.
  static constexpr double CoinWindow = 0.6;

  // The moments this frame shows better than any before it.
  std::vector<Moment> Observe(const RaceFrame& frame);

  bool Seen(Moment moment) const { return _seen[moment]; }
  // Game time of the kept frame after the race's start.
  double SecondsIn(Moment moment) const { return _at[moment]; }

 private:
  bool Better(Moment moment, float score, float margin);

  std::array<bool, MomentCount> _seen{};
  std::array<float, MomentCount> _best{};
  std::array<double, MomentCount> _at{};
  bool _started = false;
  double _startTime = 0;
  double _airSince = -1;
  std::optional<double> _finishedAt;
  int _coins = 0;
  std::vector<double> _pickTimes;
};

}  // namespace orvane::app
