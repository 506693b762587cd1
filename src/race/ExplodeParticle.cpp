/*
 * Destroys its own game object once its lifetime since Start has passed; the flag keeps that to
 * one request.
 */
#include "race/ExplodeParticle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace orvane {

void ExplodeParticle::Start() { _initTime = runtime().time().time(); }

void ExplodeParticle::Update() {
  if (_destroyed || runtime().time().time() - _initTime <= LifeSeconds) return;
  _destroyed = true;
  runtime().Destroy(&gameObject());
}

}  // namespace orvane
