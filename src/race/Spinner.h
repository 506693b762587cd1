#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class GameObject;
}

// Turns a pickup's model about its local vertical so it catches the light; its glint swells
// while the face turns through the camera's way (once a turn) and is gone otherwise. Visual
// only: the trigger does not move.
class Spinner : public platform::Component {
 public:
  float DegreesPerSecond = 150.0f;
  float Angle = 0.0f;  // degrees; 0 = face towards the camera. Set before the first frame for a phase
  platform::GameObject* Glint = nullptr;

  void Update() override;
};

}  // namespace orvane
