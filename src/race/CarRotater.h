#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Rigidbody2D;
}

// A free-spinning body (a windmill or a tumbling beam): turned by a torque every display frame
// about its own origin.
class CarRotater : public platform::Component {
 public:
  float Torque = 3.0f;

  void Awake() override;
  void Update() override;

 private:
  platform::Rigidbody2D* _body = nullptr;
};

}  // namespace orvane
