#pragma once

#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::levels {

// Where the car flies after it leaves a lip, as a point: the physics step's own integration with
// the air gravity and the respawn drag. The designs use it to size gaps and landings and to lay
// coins along the arcs; the real car (solve, verify) has the last word.
class FlightModel {
 public:
  static constexpr float Step = 0.02f;
  static constexpr float Gravity = 9.81f * 0.8f;
  static constexpr float Drag = 0.1f;
  // The car's centre rides this high above its wheels' contact line.
  static constexpr float CentreHeight = 0.6f;

  // Centre positions, one per step, from the lip until the wheels are below untilY.
  static std::vector<platform::Vector2> Path(platform::Vector2 lip, float angleDegrees, float speed, float untilY);
  // Wheel height of the path at x (linear between steps); the last point's beyond the end.
  static float WheelYAt(const std::vector<platform::Vector2>& path, float x);
  // Seconds until the wheels come down to y.
  static float AirtimeTo(const std::vector<platform::Vector2>& path, float y);
};

}  // namespace orvane::levels
