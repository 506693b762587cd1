#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane {

namespace platform {
class Rigidbody2D;
}

// A moving platform: once started it travels between its start and TargetPosition, one leg per
// Time seconds with an ease-out, moved through the physics so what stands on it is carried.
// Needs a Rigidbody2D on the same object.
class Mover : public platform::Component {
 public:
  platform::Vector2 TargetPosition{0, 0};  // world coordinates
  float Time = 1.0f;                       // seconds per leg

  void StartMove() { _isStart = true; }

  bool IsStarted() const { return _isStart; }
  bool Direction() const { return direction; }
  platform::Vector2 StartPosition() const { return _startPos; }
  float TotalTime() const { return _totalTime; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  platform::Rigidbody2D* _body = nullptr;
  bool _isStart = false;
  platform::Vector2 _startPos{0, 0};
  bool direction = true;
  float _totalTime = 0.0f;
};

}  // namespace orvane
