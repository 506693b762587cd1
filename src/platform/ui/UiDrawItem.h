#pragma once

#include <array>

#include "platform/core/MathTypes.h"
#include "platform/ui/Rect.h"

namespace orvane::platform {

class Canvas;
class Graphic;

// One graphic as the front end draws it, in back-to-front order.
struct UiDrawItem {
  Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
  Canvas* layer = nullptr;     // the canvas layer (root or sorting override) it belongs to
  Color color;                 // graphic colour x control tint x enclosing groups' alpha
  // Rectangle corners in screen pixels (origin bottom-left): bottom-left, top-left, top-right,
  // bottom-right. Rotated or scaled elements give a general quad.
  std::array<Vector3, 4> corners{};
  bool clipped = false;  // inside a RectMask: draw only within clip (screen pixels)
  Rect clip;
  bool blocksRaycasts = true;
};

}  // namespace orvane::platform
