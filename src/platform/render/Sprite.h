#pragma once

#include <string>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

// A picture by name (the front end owns the pixels; the game's art is generated and registered
// under these names) with its native size. Plain value: copy it freely.
struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};
  // Left, bottom, right, top borders in pixels for nine-slice drawing.
  Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};

  bool empty() const { return name.empty(); }
  Vector2 pixelSize() const { return Vector2(static_cast<float>(width), static_cast<float>(height)); }
  // Size in world units when drawn by a SpriteRenderer at scale 1.
  Vector2 worldSize() const { return pixelsPerUnit > 0 ? pixelSize() / pixelsPerUnit : Vector2(0.0f); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace orvane::platform
