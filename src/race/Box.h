#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Collider2D;
class DebrisBody3D;
class GameObject;
class Renderer;
}  // namespace platform

// A destructible crate: the car (a collider tagged "Car") breaks it on entering its trigger and
// the debris flies off. Anything else passes through and leaves it whole.
class Box : public platform::Component {
 public:
  std::vector<platform::DebrisBody3D*> Rigidbodies;  // debris pieces
  std::vector<platform::GameObject*> EnableObjects;  // shown when broken
  std::vector<platform::Renderer*> DisableObjects;   // hidden when broken
  float MinForceX = 1.0f;
  float MaxForceX = 1.0f;
  float MinForceY = -2.0f;
  float MaxForceY = 0.0f;
  float ForceZ = -2.0f;

  // Whole again; the debris stays where it fell.
  void Restart();
  bool IsBroken() const { return _isEnabled; }

  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  bool _isEnabled = false;
};

}  // namespace orvane
