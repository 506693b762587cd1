/*
 * Walks the draw list in order and turns images and texts into SDL drawing, later items covering
 * earlier ones. Shapes gather in one triangle batch, flushed before the clip rectangle changes,
 * before a label is drawn and at the end of the list, so batching alters neither the order nor the
 * clipping. Each item's corners give a Frame, which carries local coordinates onto the screen and
 * turns y from up to down. Pixel sizes taken from the Frame set corner radii, outline detail and
 * font sizes.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TextPainter.h"
#include "app/gl/SpriteShape.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane::bench::cpu {

using render::SpriteShape;

using platform::Color;
using platform::Rect;
using platform::UiDrawItem;
using platform::Vector2;

// An affine map: a point becomes a fraction of the local rectangle, then that fraction of the two
// edge vectors. Rotated and skewed elements therefore need no special case.
struct UiPainter::Frame {
  Rect local;                     // the element's own rectangle, local units
  Vector2 bottomLeft, right, up;  // screen pixels, y up; right/up span the whole rectangle
  float screenHeight = 0;

  SDL_FPoint Map(Vector2 p) const {
    // With x = -50 and width 100, p.x = 0 gives u = 0.5. A rectangle without width maps to u = 0
    // instead of dividing by zero.
    const float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
    const float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
    const Vector2 s = bottomLeft + right * u + up * v;
    return SDL_FPoint{s.x, screenHeight - s.y};
  }
  // A point of a sub-box of the local rectangle given in 0..1 box coordinates.
  SDL_FPoint MapBox(const Rect& box, Vector2 uv) const {
    return Map(Vector2(box.x + uv.x * box.width, box.y + uv.y * box.height));
  }
  // An edge of 300 pixels over 200 local units gives 1.5. A flat rectangle gives 0, which
  // DrawImage and DrawText take as nothing to draw.
  float PixelsPerUnitX() const { return local.width != 0 ? glm::length(right) / std::abs(local.width) : 0; }
  float PixelsPerUnitY() const { return local.height != 0 ? glm::length(up) / std::abs(local.height) : 0; }
};

namespace {

// Alpha is left alone, so the darker parts of a coin stay as opaque as the rest.
Color Scale(const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Clips a polygon to an axis-aligned rectangle (Sutherland-Hodgman); enough for the fill of a
// convex shape.
std::vector<Vector2> ClipToRect(const std::vector<Vector2>& poly, Vector2 lo, Vector2 hi) {
  // Each pass cuts against one side (left, right, bottom, top) and feeds its result to the next; a
  // polygon wholly outside one side comes back empty.
  std::vector<Vector2> out = poly;
  for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
    auto inside = [&](Vector2 p) {
      switch (edge) {
        case 0:
          return p.x >= lo.x;
        case 1:
          return p.x <= hi.x;
        case 2:
          return p.y >= lo.y;
        default:
          return p.y <= hi.y;
      }
    };
    // Called just for an edge with one end inside and one outside, so the divisor cannot be zero.
    // For a.x = -2, b.x = 6 and lo.x = 0, t is 0.25.
    auto cross = [&](Vector2 a, Vector2 b) {
      float t = 0;
      switch (edge) {
        case 0:
          t = (lo.x - a.x) / (b.x - a.x);
          break;
        case 1:
          t = (hi.x - a.x) / (b.x - a.x);
          break;
        case 2:
          t = (lo.y - a.y) / (b.y - a.y);
          break;
        default:
          t = (hi.y - a.y) / (b.y - a.y);
          break;
      }
      return a + (b - a) * t;
    };
    std::vector<Vector2> in = std::move(out);
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Vector2 a = in[i];
      const Vector2 b = in[(i + 1) % in.size()];
      const bool ia = inside(a), ib = inside(b);
      // The inside point goes in before the crossing that follows it, which keeps the points in
      // order around the outline.
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
  }
  return out;
}

}  // namespace

UiPainter::UiPainter(SDL_Renderer* renderer, TextPainter& text) : _renderer(renderer), _text(text) {}

void UiPainter::SetClip(const UiDrawItem& item) {
  SDL_Rect wanted{0, 0, 0, 0};
  if (item.clipped) {
    // Rounded outwards to whole pixels, with y flipped so that yMax becomes the top. On a screen
    // 100 high, y from 10.4 to 20.6 gives rows 79 to 90, a height of 11.
    const float x0 = std::floor(item.clip.xMin());
    const float x1 = std::ceil(item.clip.xMax());
    const float y0 = std::floor(static_cast<float>(_screenHeight) - item.clip.yMax());
    const float y1 = std::ceil(static_cast<float>(_screenHeight) - item.clip.yMin());
    wanted = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), std::max(0, static_cast<int>(x1 - x0)),
                      std::max(0, static_cast<int>(y1 - y0))};
  }
  // An unchanged clip leaves the batch growing; two unclipped items in a row match whatever the
  // stored rectangle holds.
  const bool same =
      item.clipped == _clipOn &&
      (!_clipOn || (wanted.x == _clip.x && wanted.y == _clip.y && wanted.w == _clip.w && wanted.h == _clip.h));
  if (same) return;
  // The waiting triangles belong to the old clip and must reach SDL before it is replaced.
  _batch.Flush(_renderer);
  _clipOn = item.clipped;
  _clip = wanted;
  SDL_RenderSetClipRect(_renderer, _clipOn ? &_clip : nullptr);
}

void UiPainter::Draw(const std::vector<UiDrawItem>& items, int screenHeight) {
  _screenHeight = screenHeight;
  // SetClip compares against this remembered state, so it has to agree with the renderer from the
  // start.
  _clipOn = false;
  SDL_RenderSetClipRect(_renderer, nullptr);
  for (const UiDrawItem& item : items) {
    if (!item.graphic || item.color.a <= 0.0f) continue;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
    Frame frame;
    frame.local = item.graphic->rectTransform().rect();
    // Corners run bottom-left, top-left, top-right, bottom-right. Index 2 is not needed, as the
    // two edges from corner 0 fix the parallelogram.
    frame.bottomLeft = Vector2(item.corners[0]);
    frame.right = Vector2(item.corners[3]) - Vector2(item.corners[0]);
    frame.up = Vector2(item.corners[1]) - Vector2(item.corners[0]);
    frame.screenHeight = static_cast<float>(screenHeight);
    SetClip(item);
    if (auto* image = dynamic_cast<const platform::Image*>(item.graphic)) {
      DrawImage(item, *image, frame);
    } else if (auto* text = dynamic_cast<const platform::Text*>(item.graphic)) {
      DrawText(item, *text, frame);
    }
  }
  // The last triangles must go out while their own clip is still set.
  _batch.Flush(_renderer);
  SDL_RenderSetClipRect(_renderer, nullptr);
  _clipOn = false;
}

void UiPainter::DrawImage(const UiDrawItem& item, const platform::Image& image, const Frame& frame) {
  using Kind = SpriteShape::Kind;
  const Rect box = image.drawRect();
  const float wPx = std::abs(box.width) * frame.PixelsPerUnitX();
  const float hPx = std::abs(box.height) * frame.PixelsPerUnitY();
  // Also keeps boxes of zero size away from the outline and thickness arithmetic below.
  if (wPx < 0.01f || hPx < 0.01f) return;

  const platform::Sprite& sprite = image.sprite();
  const Kind kind = SpriteShape::Classify(sprite, image.type() == platform::ImageType::Sliced);
  Color base = item.color;
  // The gold is multiplied into the item's colour, so a white item shows it unchanged and the
  // item's alpha still counts.
  if (kind == Kind::Coin) base = Multiply(base, Color::Rgb(255, 196, 40));
  const SDL_Color color = TriangleBatch::ToSdl(base);

  // Fits outlines whose points can all be joined to the centre by straight lines inside the shape,
  // stars included. A shrink below 1 pulls the outline towards the centre.
  auto fanFromCentre = [&](const std::vector<Vector2>& outline, SDL_Color c, float shrink = 1.0f) {
    const SDL_FPoint centre = frame.MapBox(box, Vector2(0.5f, 0.5f));
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Vector2 a = Vector2(0.5f) + (outline[i] - Vector2(0.5f)) * shrink;
      const Vector2 b = Vector2(0.5f) + (outline[(i + 1) % outline.size()] - Vector2(0.5f)) * shrink;
      _batch.Triangle(centre, frame.MapBox(box, a), frame.MapBox(box, b), c);
    }
  };

  float radiusPx = 0;
  if (kind == Kind::RoundedRect) {
    const auto& b = sprite.border;
    // One radius serves all four corners, taken from the widest border. A border of 12 with 100
    // reference pixels and 200 pixels per unit is 6 local units, or 12 pixels at a scale of 2.
    // Without a border it is a quarter of the shorter side.
    const float borderPx = std::max(std::max(b.x, b.y), std::max(b.z, b.w));
    if (borderPx > 0) {
      float unitsPerSpritePixel = 1.0f;
      if (sprite.pixelsPerUnit > 0) {
        const platform::Canvas* canvas = image.canvas();
        const float ref = canvas ? canvas->referencePixelsPerUnit() : 100.0f;
        unitsPerSpritePixel = ref / sprite.pixelsPerUnit;
      }
      radiusPx = borderPx * unitsPerSpritePixel * frame.PixelsPerUnitY();
    } else {
      radiusPx = std::min(wPx, hPx) * 0.25f;
    }
  }

  // A fill of 1 or more takes the ordinary path for whole shapes further down.
  const bool partial = image.type() == platform::ImageType::Filled && image.fillAmount() < 1.0f;
  if (partial) {
    if (image.fillAmount() <= 0.0f) return;
    const bool round = kind == Kind::Ellipse || kind == Kind::Coin || kind == Kind::Ring;
    if (image.fillMethod() == platform::FillMethod::Radial360 && round) {
      // Start angles in degrees by fill origin; an origin out of range is clamped to the nearest
      // entry. A clockwise fill has a negative sweep: an amount of 0.25 turns by minus a quarter
      // circle.
      static constexpr double kStart[4] = {-90.0, 0.0, 90.0, 180.0};
      const double start = kStart[std::clamp(image.fillOrigin(), 0, 3)] * std::numbers::pi / 180.0;
      const double sweep = (image.fillClockwise() ? -1.0 : 1.0) * image.fillAmount() * 2.0 * std::numbers::pi;
      const auto pie = SpriteShape::EllipsePie(start, sweep, std::max(wPx, hPx));
      for (std::size_t i = 1; i + 1 < pie.size(); ++i) {
        _batch.Triangle(frame.MapBox(box, pie[0]), frame.MapBox(box, pie[i]), frame.MapBox(box, pie[i + 1]), color);
      }
      return;
    }
    // Stars are not convex and rings have a hole, so the clip and the fan from one corner would
    // not suit them; they use the image's own polygon below.
    if (image.fillMethod() != platform::FillMethod::Radial360 && kind != Kind::Star && kind != Kind::Ring) {
      // The visible part is a rectangle: cut the shape's outline down to it.
      const auto visible = image.VisiblePolygon();
      if (visible.size() < 4) return;
      // The bounds are taken by minimum and maximum, so the order of the visible points does not
      // matter.
      Vector2 lo = visible[0], hi = visible[0];
      for (const Vector2& p : visible) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      std::vector<Vector2> outline = SpriteShape::Outline(kind, wPx, hPx, radiusPx);
      // The outline comes in 0..1 box coordinates, while the visible bounds are in local units;
      // both must match before clipping.
      for (Vector2& p : outline) p = Vector2(box.x + p.x * box.width, box.y + p.y * box.height);
      const auto clipped = ClipToRect(outline, lo, hi);
      for (std::size_t i = 1; i + 1 < clipped.size(); ++i) {
        _batch.Triangle(frame.Map(clipped[0]), frame.Map(clipped[i]), frame.Map(clipped[i + 1]), color);
      }
      return;
    }
    // Radial fill of a block: the fan the image gives.
    const auto fan = image.VisiblePolygon();
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
      _batch.Triangle(frame.Map(fan[0]), frame.Map(fan[i]), frame.Map(fan[i + 1]), color);
    }
    return;
  }

  switch (kind) {
    case Kind::Block: {
      const SDL_FPoint bl = frame.MapBox(box, {0, 0}), br = frame.MapBox(box, {1, 0});
      const SDL_FPoint tr = frame.MapBox(box, {1, 1}), tl = frame.MapBox(box, {0, 1});
      _batch.Triangle(bl, br, tr, color);
      _batch.Triangle(bl, tr, tl, color);
      break;
    }
    case Kind::Gradient: {
      // Colours sit on the corners and are blended between them. Both triangles use the same
      // colours along their shared diagonal, so no seam shows.
      const SDL_Color top = TriangleBatch::ToSdl(Multiply(base, Color{0.26f, 0.36f, 0.72f, 1.0f}));
      const SDL_Color bottom = TriangleBatch::ToSdl(Multiply(base, Color{0.05f, 0.06f, 0.18f, 1.0f}));
      const SDL_FPoint bl = frame.MapBox(box, {0, 0}), br = frame.MapBox(box, {1, 0});
      const SDL_FPoint tr = frame.MapBox(box, {1, 1}), tl = frame.MapBox(box, {0, 1});
      _batch.Triangle(bl, br, tr, bottom, bottom, top);
      _batch.Triangle(bl, tr, tl, bottom, top, top);
      break;
    }
    case Kind::Ellipse:
    case Kind::RoundedRect:
    case Kind::Star:
      fanFromCentre(SpriteShape::Outline(kind, wPx, hPx, radiusPx), color);
      break;
    case Kind::Coin: {
      const auto outline = SpriteShape::Outline(kind, wPx, hPx, 0);
      // Three fans on top of each other: a dark rim, the face at 82 percent and the middle at 55
      // percent. Later triangles cover earlier ones, so the order matters.
      fanFromCentre(outline, TriangleBatch::ToSdl(Scale(base, 0.72f)));
      fanFromCentre(outline, color, 0.82f);
      fanFromCentre(outline, TriangleBatch::ToSdl(Scale(base, 0.88f)), 0.55f);
      break;
    }
    case Kind::Ring: {
      const auto outline = SpriteShape::Outline(kind, wPx, hPx, 0);
      // For a 60 pixel circle the band is 10 pixels and the inner edge lies at 1 - 20/60, about
      // 0.67 of the outline.
      const float thickness = std::min(wPx, hPx) / 6.0f;
      const float inner = 1.0f - 2.0f * thickness / std::max(1.0f, std::min(wPx, hPx));
      for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        const Vector2 ai = Vector2(0.5f) + (a - Vector2(0.5f)) * inner;
        const Vector2 bi = Vector2(0.5f) + (b - Vector2(0.5f)) * inner;
        // Each step around the ring is a quad between outer and inner edge, cut into two
        // triangles.
        _batch.Triangle(frame.MapBox(box, a), frame.MapBox(box, b), frame.MapBox(box, bi), color);
        _batch.Triangle(frame.MapBox(box, a), frame.MapBox(box, bi), frame.MapBox(box, ai), color);
      }
      break;
    }
  }
}

void UiPainter::DrawText(const UiDrawItem& item, const platform::Text& text, const Frame& frame) {
  if (text.text().empty()) return;
  // Geometry drawn so far sits below this label.
  _batch.Flush(_renderer);
  // Font sizes are in local units and follow the element's vertical scale: size 24 at 1.5 pixels
  // per unit is drawn at 36. The best-fit limits scale alike.
  const float scale = frame.PixelsPerUnitY();
  if (scale <= 0.0f) return;
  TextPainter::Style style;
  style.pixelSize = static_cast<float>(text.fontSize()) * scale;
  style.bold = text.bold();
  style.alignment = text.alignment();
  style.wrap = text.wrap();
  style.lineSpacing = text.lineSpacing();
  style.bestFit = text.bestFit();
  style.bestFitMin = static_cast<float>(text.bestFitMinSize()) * scale;
  style.bestFitMax = static_cast<float>(text.bestFitMaxSize()) * scale;
  const Rect& r = frame.local;
  // The corners go through the Frame, so a turned element gives a turned text box.
  TextPainter::Box box{frame.Map(Vector2(r.xMin(), r.yMax())), frame.Map(Vector2(r.xMax(), r.yMax())),
                       frame.Map(Vector2(r.xMin(), r.yMin()))};
  _text.DrawInBox(text.text(), style, box, TriangleBatch::ToSdl(item.color));
}

}  // namespace orvane::bench::cpu
