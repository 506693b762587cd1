#include "race/Gold.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace orvane {

void Gold::OnTriggerEnter2D(platform::Collider2D&) {
  // Other colliders that entered in the same step arrive after the trigger went off.
  if (_isPicked) return;
  _isPicked = true;
  if (PickedParticle) PickedParticle->Play(true);
  if (CoinRenderer) CoinRenderer->SetEnabled(false);
  for (platform::Renderer* detail : CoinDetails) detail->SetEnabled(false);
  if (TriggerCollider) TriggerCollider->SetEnabled(false);
  OnGoldPicked.Raise();
}

}  // namespace orvane
