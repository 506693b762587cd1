/*
 * Swaps an intact pane for its broken copy on the first trigger contact, plays the sound and
 * throws the shards.
 */
#include "race/EndGameMultiplier.h"

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/DebrisBody3D.h"
#include "services/AudioController.h"

namespace orvane {

using namespace platform;

void EndGameMultiplier::OnTriggerEnter2D(Collider2D&) {
  if (_isActivated) return;
  _isActivated = true;
  if (ControllerManager* hub = ControllerManager::Instance; hub != nullptr && hub->AudioController != nullptr) {
    hub->AudioController->PlayGlassBreak();
  }
  if (BrokenGlass) BrokenGlass->SetActive(true);
  if (Glass) Glass->SetActive(false);
  RandomGenerator& random = runtime().random();
  for (DebrisBody3D* shard : BrokenGlasses) {
    if (shard == nullptr) continue;
    const float x = random.Range(1.0f, 2.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    // With an impulse of 10 a shard gets 10 to 20 along x and -10 to 10 along y and z, so they all
    // fly towards +x while spreading sideways.
    const Vector3 v = Vector3(x, y, z) * ShardImpulse;
    shard->AddForce(v, ForceMode3D::Impulse);
    shard->AddTorque(v, ForceMode3D::Impulse);
  }
}

}  // namespace orvane
