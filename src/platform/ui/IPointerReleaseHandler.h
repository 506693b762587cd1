#pragma once

#include "platform/ui/PointerEvent.h"

namespace orvane::platform {

// Told when the pointer that pressed this object goes up (or is canceled, or a drag takes it),
// wherever the pointer is by then.
class IPointerReleaseHandler {
 public:
  virtual void OnPointerRelease(const PointerEvent& event) = 0;

 protected:
  ~IPointerReleaseHandler() = default;
};

}  // namespace orvane::platform
