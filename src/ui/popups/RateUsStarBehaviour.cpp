/*
 * Reports taps on a star through StarClicked and shows or hides LitStar, whose own active flag is
 * the only record of being lit.
 */
#include "ui/popups/RateUsStarBehaviour.h"

#include "platform/core/GameObject.h"

namespace orvane {

void RateUsStarBehaviour::OnDisable() { ToggleStar(false); }

void RateUsStarBehaviour::OnStarClicked() {
  if (StarClicked) StarClicked(StarId);
}

void RateUsStarBehaviour::ToggleStar(bool toggle) {
  if (LitStar != nullptr) LitStar->SetActive(toggle);
}

bool RateUsStarBehaviour::IsLit() const { return LitStar != nullptr && LitStar->activeSelf(); }

}  // namespace orvane
