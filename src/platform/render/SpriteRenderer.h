#pragma once

#include <array>
#include <utility>

#include "platform/core/MathTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace orvane::platform {

// A picture standing in the world on the object's x/y plane, facing -z, its size the sprite's
// pixels / pixelsPerUnit scaled by the transform, placed by the sprite's pivot.
class SpriteRenderer : public Renderer {
 public:
  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool flipX() const { return _flipX; }
  void SetFlipX(bool value) { _flipX = value; }
  bool flipY() const { return _flipY; }
  void SetFlipY(bool value) { _flipY = value; }

  // Corners in local space: bottom-left, top-left, top-right, bottom-right of the picture
  // (after flipping, so texture corner i belongs to point i).
  std::array<Vector3, 4> LocalCorners() const;

 private:
  Sprite _sprite;
  Color _color = Color::White();
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace orvane::platform
