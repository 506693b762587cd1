#pragma once

#include "platform/ui/PointerEvent.h"

namespace orvane::platform {

// Drags of a pointer pressed on this object (or a child): begin once the pointer has moved past
// the drag threshold, then every move, then end at release or cancel.
class IPointerDragHandler {
 public:
  virtual void OnDragBegin(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnDragEnd(const PointerEvent& /*event*/) {}

 protected:
  ~IPointerDragHandler() = default;
};

}  // namespace orvane::platform
