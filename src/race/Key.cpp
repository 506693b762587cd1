/*
 * Spins the key's model by frame time, so its speed does not depend on the frame rate, and lets
 * the first trigger contact collect it.
 */
#include "race/Key.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleSystem.h"

namespace orvane {

using namespace platform;

void Key::Update() {
  if (RendererObject == nullptr) return;
  RendererObject->transform().Rotate(Vector3(0, SpinDegreesPerSecond * runtime().time().deltaTime(), 0), true);
}

void Key::OnTriggerEnter2D(Collider2D&) {
  if (_isPicked) return;
  // Set before the event is raised, so a further contact cannot count the key twice.
  _isPicked = true;
  OnKeyPicked.Raise();
  if (BackgroundObject) BackgroundObject->SetActive(false);
  if (PickupParticleSystem) PickupParticleSystem->Play(true);
}

}  // namespace orvane
