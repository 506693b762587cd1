#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace orvane::platform {

// Clips everything below it to its rectangle: nothing outside is drawn or takes a pointer.
class RectMask final : public Component {
 public:
  void Awake() override;
  // The clip rectangle in screen pixels (the world bounds of the rectangle).
  Rect clipRect() const;
};

}  // namespace orvane::platform
