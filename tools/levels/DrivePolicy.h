#pragma once

#include <vector>

#include "RaceSession.h"

namespace orvane::levels {

// A stretch of the race where the finger is made to stay down (to spin the car in the air) or
// up (to coast) whatever the plain driving would do.
struct Override {
  int From = 0;
  int To = 0;
  bool Down = false;
  bool operator==(const Override&) const = default;
};

// How a player drives by default: finger down on the ground, lifted once the car has been in
// the air for a moment so it does not spin, down again on landing; plus the overrides. Every
// press and release keeps the human gap after the one before, so what it does is playable.
class DrivePolicy {
 public:
  // Air steps after which the finger comes up; the spin starts after five.
  static constexpr int ReleaseAirSteps = 3;

  explicit DrivePolicy(std::vector<Override> overrides = {}) : _overrides(std::move(overrides)) {}

  bool operator()(const CarState& state);
  Controller AsController() const;

  const std::vector<Override>& Overrides() const { return _overrides; }

 private:
  std::vector<Override> _overrides;
  bool _down = false;
  int _lastEvent = -1000000;
};

}  // namespace orvane::levels
