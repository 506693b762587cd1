#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathTypes.h"

namespace orvane {

// Rides on the car and notices a car held in place while the player keeps driving: more than
// RequiredStuckForceCount drive steps and longer than RequiredStuckSecond within 0.1 units.
// Runs every display frame once activated.
class CarStuckDetector : public platform::Component {
 public:
  static constexpr float RequiredStuckSecond = 1.0f;
  static constexpr int RequiredStuckForceCount = 100;
  // Moving this far from the reference point starts the count again.
  static constexpr float StuckDistance = 0.1f;

  platform::Event<> OnStuckDetected;

  void Activate();
  // One drive-force step.
  void ForceAdded() { ++_foceAddedCount; }

  bool IsActivated() const { return _isActivated; }
  int ForceAddedCount() const { return _foceAddedCount; }
  platform::Vector2 LastPosition() const { return _lastPosition; }

  void Update() override;

 private:
  void ResetReference();

  platform::Vector2 _lastPosition{0, 0};
  float _lastPosTime = 0.0f;
  bool _isActivated = false;
  int _foceAddedCount = 0;
};

}  // namespace orvane
