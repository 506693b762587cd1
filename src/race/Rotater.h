#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Rigidbody2D;
}

// A rotating platform: once started it turns at RotateSpeed degrees per second through the
// physics. With a Limit it swings between its start angle and Limit degrees of travel from it
// (passing each end by up to one step); without one it turns for ever, the sign of RotateSpeed
// giving the sense. Needs a Rigidbody2D on the same object.
class Rotater : public platform::Component {
 public:
  float RotateSpeed = 1.0f;  // degrees per second
  int Limit = 0;             // degrees of travel; 0 = unlimited

  void StartRotate() { _isStart = true; }

  bool IsStarted() const { return _isStart; }
  int Direction() const { return direction; }
  float RotateSum() const { return _rotateSum; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  platform::Rigidbody2D* _body = nullptr;
  bool _isStart = false;
  int direction = 1;
  float _rotateSum = 0.0f;
};

}  // namespace orvane
