#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace orvane {

namespace platform {
class Collider2D;
class GameObject;
class ParticleSystem;
}  // namespace platform

// A key pickup: its model spins about the vertical; the first collider to enter takes it.
class Key : public platform::Component {
 public:
  static constexpr float SpinDegreesPerSecond = 75.0f;
  static inline platform::Event<> OnKeyPicked;

  platform::ParticleSystem* PickupParticleSystem = nullptr;
  platform::GameObject* RendererObject = nullptr;
  platform::GameObject* BackgroundObject = nullptr;

  bool IsPicked() const { return _isPicked; }

  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  bool _isPicked = false;
};

}  // namespace orvane
