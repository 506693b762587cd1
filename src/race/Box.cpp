/*
 * Breaks the crate once: the first car to enter the trigger switches the debris objects on and the
 * intact renderers off, then gives the debris bodies a random impulse. _isEnabled latches the
 * break, so later entries do nothing until Restart clears it and swaps the visuals back.
 */
#include "race/Box.h"

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/DebrisBody3D.h"
#include "platform/render/Renderer.h"
#include "services/VibrationController.h"

namespace orvane {

using namespace platform;

void Box::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("Car") || _isEnabled) return;
  if (ControllerManager* hub = ControllerManager::Instance) {
    if (hub->VibrationController) hub->VibrationController->TriggerVibrate();
  }
  _isEnabled = true;
  for (GameObject* object : EnableObjects) {
    if (object) object->SetActive(true);
  }
  for (Renderer* renderer : DisableObjects) {
    if (renderer) renderer->SetEnabled(false);
  }
  RandomGenerator& random = runtime().random();
  for (DebrisBody3D* debris : Rigidbodies) {
    if (debris == nullptr) continue;
    // Drawn anew for each piece, so the pieces scatter. With the default limits x is 1 and y lies
    // between -2 and 0.
    const float x = random.Range(MinForceX, MaxForceX);
    const float y = random.Range(MinForceY, MaxForceY);
    const float z = random.Range(-ForceZ, ForceZ);
    debris->AddForce(Vector3(x, y, z), ForceMode3D::Impulse);
  }
}

void Box::Restart() {
  _isEnabled = false;
  for (GameObject* object : EnableObjects) {
    if (object) object->SetActive(false);
  }
  for (Renderer* renderer : DisableObjects) {
    if (renderer) renderer->SetEnabled(true);
  }
}

}  // namespace orvane
