/*
 * Turns a tap on an enabled, interactable button into onClick.
 */
#include "platform/ui/Button.h"

namespace orvane::platform {

void Button::OnPointerTap(const PointerEvent&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace orvane::platform
