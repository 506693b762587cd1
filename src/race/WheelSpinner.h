#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Rigidbody2D;
}

// Turns a wheel model with the car's speed along its forward axis. Visual only: the wheel
// colliders slide, the drive is a force on the body.
class WheelSpinner : public platform::Component {
 public:
  platform::Rigidbody2D* Body = nullptr;
  float Radius = 0.3f;

  float Angle() const { return _angle; }

  void Update() override;

 private:
  float _angle = 0.0f;
};

}  // namespace orvane
