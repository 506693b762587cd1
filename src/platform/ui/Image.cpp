/*
 * Works out the shape an image covers inside its rectangle. The rectangle is first narrowed to the
 * sprite's aspect if asked, then cut down by the fill settings to a polygon in local space, either
 * a plain four-corner box or a fan swept around the centre.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<Vector2> Corners(Vector2 lo, Vector2 hi) {
  return {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)};
}

// Where a ray from the centre at `radians` leaves the square [-1, 1]^2.
Vector2 SquareEdge(double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // The larger of the two is at least about 0.7, so the division is sound; at 45 degrees both
  // results become 1, the corner.
  const double m = std::max(std::fabs(c), std::fabs(s));
  return Vector2(static_cast<float>(c / m), static_cast<float>(s / m));
}

}  // namespace

// NaN is tested first because clamp would pass it through.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!hasSprite()) return;
  float unitsPerPixel = 1.0f;
  if (Canvas* c = canvas(); c && _sprite.pixelsPerUnit > 0) {
    // A sprite with 50 pixels per unit on a canvas with a reference of 100 gets 2 units per pixel,
    // so 64 pixels become 128 units.
    unitsPerPixel = c->referencePixelsPerUnit() / _sprite.pixelsPerUnit;
  }
  RectTransform& rt = rectTransform();
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(_sprite.pixelSize() * unitsPerPixel);
}

Rect Image::drawRect() const {
  Rect r = rectTransform().rect();
  if (!_preserveAspect || !hasSprite() || _sprite.height <= 0 || r.height <= 0) return r;
  const float spriteAspect = static_cast<float>(_sprite.width) / static_cast<float>(_sprite.height);
  const float rectAspect = r.width / r.height;
  const Vector2 pivot = rectTransform().pivot();
  if (spriteAspect > rectAspect) {
    const float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    // The spare space is shared out by the pivot: a square sprite in a 200 by 100 rectangle gets
    // width 100, and with pivot x 0.5 it moves right by 50.
    const float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

std::vector<Vector2> Image::VisiblePolygon() const {
  const Rect r = drawRect();
  const Vector2 lo = r.min();
  const Vector2 hi = r.max();
  if (_type != ImageType::Filled || _fillAmount >= 1.0f) return Corners(lo, hi);
  if (_fillAmount <= 0.0f) return {};
  const float f = _fillAmount;

  switch (_fillMethod) {
    case FillMethod::Horizontal:
      if (_fillOrigin == 1) return Corners(Vector2(hi.x - r.width * f, lo.y), hi);
      return Corners(lo, Vector2(lo.x + r.width * f, hi.y));
    case FillMethod::Vertical:
      if (_fillOrigin == 1) return Corners(Vector2(lo.x, hi.y - r.height * f), hi);
      return Corners(lo, Vector2(hi.x, lo.y + r.height * f));
    case FillMethod::Radial360:
      break;
  }

  // Radial: sweep from the origin side, clockwise (decreasing angle) by default, in the
  // rectangle's own normalised square so the corners sit at the diagonals.
  static constexpr double kStart[4] = {-90.0, 0.0, 90.0, 180.0};
  const double start = kStart[std::clamp(_fillOrigin, 0, 3)] * kPi / 180.0;
  const double sweep = static_cast<double>(f) * 2.0 * kPi;
  const double dir = _fillClockwise ? -1.0 : 1.0;
  const Vector2 center = r.center();
  const Vector2 half = r.size() * 0.5f;
  auto place = [&](Vector2 unit) { return center + unit * half; };

  std::vector<Vector2> fan{center, place(SquareEdge(start))};
  // Corners (the diagonals) passed on the way, in sweep order.
  const double quarter = kPi / 2;
  // Angle from the start to the first diagonal. Clockwise from the bottom this is -90 - 45 = -135
  // degrees; fmod keeps the sign and gives -45, and the next line lifts it to 45.
  double first = std::fmod(dir > 0 ? (kPi / 4 - start) : (start - kPi / 4), quarter);
  if (first <= 1e-9) first += quarter;
  // The margin keeps a corner lying exactly at the end of the sweep from being added twice, as the
  // end point is pushed after the loop.
  for (double offset = first; offset < sweep - 1e-9; offset += quarter) {
    fan.push_back(place(SquareEdge(start + dir * offset)));
  }
  fan.push_back(place(SquareEdge(start + dir * sweep)));
  return fan;
}

}  // namespace orvane::platform
