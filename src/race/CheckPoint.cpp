/*
 * Hides both markers when the zone starts: one loses only its sprite, the other is deactivated as
 * a whole.
 */
#include "race/CheckPoint.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace orvane {

void CheckPoint::Start() {
  if (CarStartPos) {
    if (auto* sprite = CarStartPos->gameObject().GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(false);
  }
  if (DevImage) DevImage->gameObject().SetActive(false);
}

}  // namespace orvane
