#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace orvane {

namespace platform {
class Collider2D;
class ParticleSystem;
class Renderer;
}  // namespace platform

// A coin. Whatever enters its trigger takes it: the coin hides and its trigger switches off, so
// it is taken once. The coin's model may have more parts than its renderer (face, glint): they
// hide with it.
class Gold : public platform::Component {
 public:
  // Shared by every coin; outlives scenes, so subscribers remove themselves.
  static inline platform::Event<> OnGoldPicked;

  platform::Renderer* CoinRenderer = nullptr;
  std::vector<platform::Renderer*> CoinDetails;
  platform::Collider2D* TriggerCollider = nullptr;
  platform::ParticleSystem* PickedParticle = nullptr;

  bool IsPicked() const { return _isPicked; }

  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  bool _isPicked = false;
};

}  // namespace orvane
