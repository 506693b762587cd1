#pragma once

#include "platform/ui/PointerEvent.h"

namespace orvane::platform {

// A tap: the pointer went down and up on this same object, and no drag took it away between.
class IPointerTapHandler {
 public:
  virtual void OnPointerTap(const PointerEvent& event) = 0;

 protected:
  ~IPointerTapHandler() = default;
};

}  // namespace orvane::platform
