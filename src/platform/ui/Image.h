#pragma once

#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace orvane::platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins, by method: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
// radial 0 = bottom, 1 = right, 2 = top, 3 = left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A picture (or a plain colour block when it has no sprite) filling its rectangle.
class Image : public Graphic {
 public:
  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
  bool hasSprite() const { return !_sprite.empty(); }

  ImageType type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  void SetFillOrigin(FillOrigin origin) { _fillOrigin = static_cast<int>(origin); }
  void SetFillOrigin(RadialOrigin origin) { _fillOrigin = static_cast<int>(origin); }
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  float fillAmount() const { return _fillAmount; }
  // Clamped to 0..1; NaN reads as 0 rather than poisoning the geometry.
  void SetFillAmount(float amount);
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool value) { _preserveAspect = value; }

  // Sizes the rectangle to the sprite's pixels (in canvas units at 100 pixels per unit).
  void SetNativeSize();

  // The rectangle the picture covers, in local space: the whole rect, or with preserveAspect
  // the largest centred part with the sprite's aspect.
  Rect drawRect() const;
  // The visible part in local space as a triangle fan. Rectangular results are the four corners
  // (bottom-left, bottom-right, top-right, top-left); radial fills start with the centre, then
  // the outline in fill order. Empty when nothing shows. Texture coordinates follow from
  // (p - drawRect.min) / drawRect.size.
  std::vector<Vector2> VisiblePolygon() const;

 private:
  Sprite _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

}  // namespace orvane::platform
