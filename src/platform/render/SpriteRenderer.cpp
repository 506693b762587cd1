/*
 * Turns the sprite's world size and pivot into four local corners.
 */
#include "platform/render/SpriteRenderer.h"

namespace orvane::platform {

std::array<Vector3, 4> SpriteRenderer::LocalCorners() const {
  const Vector2 size = _sprite.worldSize();
  const Vector2 lo = -_sprite.pivot * size;
  const Vector2 hi = lo + size;
  float x0 = lo.x, x1 = hi.x, y0 = lo.y, y1 = hi.y;
  // Swapping edges mirrors the picture inside the same rectangle, whatever the pivot.
  if (_flipX) std::swap(x0, x1);
  if (_flipY) std::swap(y0, y1);
  return {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
}

}  // namespace orvane::platform
