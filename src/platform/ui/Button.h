#pragma once

#include "platform/core/Event.h"
#include "platform/ui/IPointerTapHandler.h"
#include "platform/ui/Selectable.h"

namespace orvane::platform {

// A control that raises onClick when tapped while interactable.
class Button : public Selectable, public IPointerTapHandler {
 public:
  Event<> onClick;

  void OnPointerTap(const PointerEvent& event) override;
};

}  // namespace orvane::platform
