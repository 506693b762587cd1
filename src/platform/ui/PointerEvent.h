#pragma once

#include "platform/core/MathTypes.h"

namespace orvane::platform {

class GameObject;

// One pointer as the UI sees it, handed to the pointer handlers. Positions are screen pixels,
// origin bottom-left. The object pointers are valid during the call only.
struct PointerEvent {
  int pointerId = 0;
  Vector2 position{0.0f, 0.0f};
  Vector2 delta{0.0f, 0.0f};
  Vector2 pressPosition{0.0f, 0.0f};
  GameObject* hit = nullptr;          // topmost hit under the pointer now
  GameObject* pressTarget = nullptr;  // object that took the press
  GameObject* dragTarget = nullptr;   // object that takes drags of this pointer
  bool dragging = false;
  bool eligibleForTap = true;  // false once a drag took the pointer away from the press target
};

}  // namespace orvane::platform
