#pragma once

#include "platform/core/Component.h"

namespace orvane {

namespace platform {
class ParticleSystem;
}

// Up to five effects that animation events of the level data play by number.
class TriggerParticle : public platform::Component {
 public:
  platform::ParticleSystem* ParticleSystem1 = nullptr;
  platform::ParticleSystem* ParticleSystem2 = nullptr;
  platform::ParticleSystem* ParticleSystem3 = nullptr;
  platform::ParticleSystem* ParticleSystem4 = nullptr;
  platform::ParticleSystem* ParticleSystem5 = nullptr;

  void TriggerParticleSystem1();
  void TriggerParticleSystem2();
  void TriggerParticleSystem3();
  void TriggerParticleSystem4();
  void TriggerParticleSystem5();
};

}  // namespace orvane
