#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class Collider2D;
class DebrisBody3D;
class GameObject;
}  // namespace platform

// A breakable glass wall: any collider entering its trigger shatters it once.
class EndGameMultiplier : public platform::Component {
 public:
  static constexpr float ShardImpulse = 10.0f;

  platform::GameObject* BrokenGlass = nullptr;
  platform::GameObject* Glass = nullptr;
  std::vector<platform::DebrisBody3D*> BrokenGlasses;  // shards

  bool IsActivated() const { return _isActivated; }

  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  bool _isActivated = false;
};

}  // namespace orvane
