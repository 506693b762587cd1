#pragma once

#include "platform/ui/PointerEvent.h"

namespace orvane::platform {

// A component that wants to know when a pointer goes down on its object (or a child without a
// press handler of its own).
class IPointerPressHandler {
 public:
  virtual void OnPointerPress(const PointerEvent& event) = 0;

 protected:
  ~IPointerPressHandler() = default;
};

}  // namespace orvane::platform
