/*
 * Gives each of five effect slots its own method without parameters, so that an event can pick
 * one; a slot left null passes through PlayIfSet without effect.
 */
#include "race/TriggerParticle.h"

#include "platform/render/ParticleSystem.h"

namespace orvane {

namespace {

void PlayIfSet(platform::ParticleSystem* system) {
  if (system) system->Play(true);
}

}  // namespace

void TriggerParticle::TriggerParticleSystem1() { PlayIfSet(ParticleSystem1); }
void TriggerParticle::TriggerParticleSystem2() { PlayIfSet(ParticleSystem2); }
void TriggerParticle::TriggerParticleSystem3() { PlayIfSet(ParticleSystem3); }
void TriggerParticle::TriggerParticleSystem4() { PlayIfSet(ParticleSystem4); }
void TriggerParticle::TriggerParticleSystem5() { PlayIfSet(ParticleSystem5); }

}  // namespace orvane
