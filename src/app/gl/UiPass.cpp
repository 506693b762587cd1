/*
 * Turns a list of UI draw items into triangles and text in the shared batch, in list order, so
 * later items paint over earlier ones. Draw skips what cannot show, maps each remaining element's
 * local rectangle to the frame, sets its clip and sends it to the image or the text path.
 * SolidCoverFrom draws nothing: it collects rectangles known to be opaque and has their cover of
 * the screen worked out. Corners and clips arrive with y up while the batch wants y down, so both
 * entry points store the screen height before the helpers that need it run.
 */
#include "app/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/gl/SpriteShape.h"
#include "app/gl/TextDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane::render {

using platform::Color;
using platform::Rect;
using platform::UiDrawItem;
using platform::Vector2;

struct UiPass::Frame {
  Rect local;                     // the element's own rectangle, local units
  Vector2 bottomLeft, right, up;  // screen pixels, y up; right/up span the whole rectangle
  float screenHeight = 0;

  // Finds the point's share of each side and walks that share along the screen vectors, so
  // rotation and skew carry over. With local.x -50 and width 100, x 0 gives u 0.5. A side of zero
  // length gives 0 instead of dividing.
  Pixel Map(Vector2 p) const {
    const float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
    const float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
    const Vector2 s = bottomLeft + right * u + up * v;
    return Pixel{s.x, screenHeight - s.y};
  }
  // A point of a sub-box of the local rectangle given in 0..1 box coordinates.
  Pixel MapBox(const Rect& box, Vector2 uv) const {
    return Map(Vector2(box.x + uv.x * box.width, box.y + uv.y * box.height));
  }
  float PixelsPerUnitX() const { return local.width != 0 ? glm::length(right) / std::abs(local.width) : 0; }
  float PixelsPerUnitY() const { return local.height != 0 ? glm::length(up) / std::abs(local.height) : 0; }
};

namespace {

// Changes only the colour; alpha stays, so a shaded part is as opaque as the rest.
Color Scale(const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Clips a polygon to an axis-aligned rectangle (Sutherland-Hodgman); enough for the fill of a
// convex shape.
std::vector<Vector2> ClipToRect(const std::vector<Vector2>& poly, Vector2 lo, Vector2 hi) {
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
    // Called only when a and b lie on opposite sides of the edge, so the divisor is not zero. With
    // lo.x 2, a.x 0 and b.x 8, t is 0.25.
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
      // Keeping a before adding the crossing preserves the order round the polygon, which the fan
      // drawn from it needs.
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
  }
  return out;
}

}  // namespace

UiPass::UiPass(UiBatch& batch, TextDrawer& text) : _batch(batch), _text(text) {}

std::optional<PixelRect> UiPass::ClipOf(const UiDrawItem& item) const {
  if (!item.clipped) return std::nullopt;
  // Rounded outwards so that pixels the clip only partly covers are still drawn. On a screen 100
  // high, y 10.5 to 50.2 counted upwards becomes rows 49 to 90 counted downwards.
  const float x0 = std::floor(item.clip.xMin());
  const float x1 = std::ceil(item.clip.xMax());
  const float y0 = std::floor(static_cast<float>(_screenHeight) - item.clip.yMax());
  const float y1 = std::ceil(static_cast<float>(_screenHeight) - item.clip.yMin());
  return PixelRect{static_cast<int>(x0), static_cast<int>(y0), std::max(0, static_cast<int>(x1 - x0)),
                   std::max(0, static_cast<int>(y1 - y0))};
}

void UiPass::SetClip(const UiDrawItem& item) { _batch.SetClip(ClipOf(item)); }

// An item counts only when it hides everything under its box. Skipping a doubtful one merely makes
// the cover smaller; counting a wrong one would report pixels as hidden that still show what lies
// behind.
int UiPass::SolidCoverFrom(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight) {
  _screenHeight = screenHeight;
  _cover.clear();
  for (const UiDrawItem& item : items) {
    const auto* image = dynamic_cast<const platform::Image*>(item.graphic);
    // The first test turns away slight transparency that would round to 255; the second catches a
    // NaN alpha, which passes the first.
    if (!image || item.color.a < 1.0f || Rgba8::From(item.color).a != 255) continue;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
    if (image->type() == platform::ImageType::Filled && image->fillAmount() < 1.0f) continue;
    const auto kind = SpriteShape::Classify(image->sprite(), image->type() == platform::ImageType::Sliced);
    // Only these two kinds fill their box to the corners.
    if (kind != SpriteShape::Kind::Block && kind != SpriteShape::Kind::Gradient) continue;
    const Vector2 bl(item.corners[0]), tl(item.corners[1]), tr(item.corners[2]), br(item.corners[3]);
    // Upright only: the rectangle's sides along the screen's.
    if (bl.x != tl.x || br.x != tr.x || bl.y != br.y || tl.y != tr.y) continue;
    const Rect local = image->rectTransform().rect();
    const Rect box = image->drawRect();
    if (local.width == 0 || local.height == 0) continue;
    // The drawn box within the element's rectangle, in pixels, y down.
    auto mapX = [&](float x) { return bl.x + (br.x - bl.x) * (x - local.x) / local.width; };
    auto mapY = [&](float y) {
      return static_cast<float>(screenHeight) - (bl.y + (tl.y - bl.y) * (y - local.y) / local.height);
    };
    float x0 = std::min(mapX(box.xMin()), mapX(box.xMax())), x1 = std::max(mapX(box.xMin()), mapX(box.xMax()));
    float y0 = std::min(mapY(box.yMin()), mapY(box.yMax())), y1 = std::max(mapY(box.yMin()), mapY(box.yMax()));
    // Uses the same whole-pixel clip as the drawing, so the cover ends where the scissor does.
    if (const auto clip = ClipOf(item)) {
      x0 = std::max(x0, static_cast<float>(clip->x));
      x1 = std::min(x1, static_cast<float>(clip->x + clip->width));
      y0 = std::max(y0, static_cast<float>(clip->y));
      y1 = std::min(y1, static_cast<float>(clip->y + clip->height));
    }
    // Written as a negation so that NaN coordinates are dropped along with empty boxes.
    if (!(x1 > x0 && y1 > y0)) continue;
    _cover.push_back(ScreenTriangle{{x0, y0}, {x1, y0}, {x1, y1}});
    _cover.push_back(ScreenTriangle{{x0, y0}, {x1, y1}, {x0, y1}});
  }
  return CoveredFromRow(_cover, PixelRect{0, 0, screenWidth, screenHeight});
}

// Compares bounding boxes with y up, as corners and clip are given. A rotated element is judged by
// its extent, so it may be kept though nothing of it shows.
bool UiPass::OffScreen(const UiDrawItem& item, int screenWidth) const {
  float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
  for (const auto& c : item.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  if (auto* text = dynamic_cast<const platform::Text*>(item.graphic)) {
    // Text may run out of its box (no wrap, overflow): allow a generous margin, a full line of
    // em-wide glyphs on each side.
    const float scale = item.graphic->rectTransform().rect().height != 0
                            ? (y1 - y0) / std::abs(item.graphic->rectTransform().rect().height)
                            : 1.0f;
    const float em = static_cast<float>(std::max(text->fontSize(), text->bestFitMaxSize())) * std::max(scale, 0.0f);
    // size() counts bytes, so text beyond ASCII only widens the margin. At font size 20, best-fit
    // maximum 40 and scale 2, em is 80, and ten bytes allow 960 pixels.
    const float margin = em * (static_cast<float>(text->text().size()) + 2.0f);
    x0 -= margin;
    x1 += margin;
    y0 -= margin;
    y1 += margin;
  }
  float lx = 0, hx = static_cast<float>(screenWidth), ly = 0, hy = static_cast<float>(_screenHeight);
  if (item.clipped) {
    lx = std::max(lx, item.clip.xMin());
    hx = std::min(hx, item.clip.xMax());
    ly = std::max(ly, item.clip.yMin());
    hy = std::min(hy, item.clip.yMax());
  }
  // Touching an edge covers no pixel.
  return x1 <= lx || x0 >= hx || y1 <= ly || y0 >= hy;
}

void UiPass::Draw(const std::vector<UiDrawItem>& items, int screenWidth, int screenHeight) {
  _screenHeight = screenHeight;
  _batch.SetClip(std::nullopt);
  for (const UiDrawItem& item : items) {
    if (!item.graphic || item.color.a <= 0.0f) continue;
    if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
    // Pages beside the one shown, rows scrolled out of their list: nothing of them can land.
    if (OffScreen(item, screenWidth)) continue;
    Frame frame;
    frame.local = item.graphic->rectTransform().rect();
    frame.bottomLeft = Vector2(item.corners[0]);
    // Corners run bottom-left, top-left, top-right, bottom-right, so 3 minus 0 is the bottom side
    // and 1 minus 0 the left one.
    frame.right = Vector2(item.corners[3]) - Vector2(item.corners[0]);
    frame.up = Vector2(item.corners[1]) - Vector2(item.corners[0]);
    frame.screenHeight = static_cast<float>(screenHeight);
    // Comes after the skips because a changed clip flushes the batch: items dropped above do not
    // split it.
    SetClip(item);
    if (auto* image = dynamic_cast<const platform::Image*>(item.graphic)) {
      DrawImage(item, *image, frame);
    } else if (auto* text = dynamic_cast<const platform::Text*>(item.graphic)) {
      DrawText(item, *text, frame);
    }
  }
  // Flushes the last items if they were clipped. Unclipped ones stay gathered until the batch's
  // next Flush.
  _batch.SetClip(std::nullopt);
}

void UiPass::DrawImage(const UiDrawItem& item, const platform::Image& image, const Frame& frame) {
  using Kind = SpriteShape::Kind;
  const Rect box = image.drawRect();
  const float wPx = std::abs(box.width) * frame.PixelsPerUnitX();
  const float hPx = std::abs(box.height) * frame.PixelsPerUnitY();
  if (wPx < 0.01f || hPx < 0.01f) return;

  const platform::Sprite& sprite = image.sprite();
  const Kind kind = SpriteShape::Classify(sprite, image.type() == platform::ImageType::Sliced);
  Color base = item.color;
  // Multiplied into the item's colour, so white gives plain gold and a tint or fade still applies.
  if (kind == Kind::Coin) base = Multiply(base, Color::Rgb(255, 196, 40));
  const Rgba8 color = Rgba8::From(base);

  // A fan from the centre suits the star as well, since its whole outline can be seen from there,
  // where a fan from a corner would cross the notches. The shrink pulls each point towards (0.5,
  // 0.5), the centre in box coordinates.
  auto fanFromCentre = [&](const std::vector<Vector2>& outline, Rgba8 c, float shrink = 1.0f) {
    const Pixel centre = frame.MapBox(box, Vector2(0.5f, 0.5f));
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Vector2 a = Vector2(0.5f) + (outline[i] - Vector2(0.5f)) * shrink;
      const Vector2 b = Vector2(0.5f) + (outline[(i + 1) % outline.size()] - Vector2(0.5f)) * shrink;
      _batch.Triangle(centre, frame.MapBox(box, a), frame.MapBox(box, b), c);
    }
  };

  float radiusPx = 0;
  if (kind == Kind::RoundedRect) {
    const auto& b = sprite.border;
    const float borderPx = std::max(std::max(b.x, b.y), std::max(b.z, b.w));
    if (borderPx > 0) {
      float unitsPerSpritePixel = 1.0f;
      if (sprite.pixelsPerUnit > 0) {
        const platform::Canvas* canvas = image.canvas();
        const float ref = canvas ? canvas->referencePixelsPerUnit() : 100.0f;
        // Turns border pixels into local units: with a reference of 100 and 200 pixels per unit, a
        // border of 20 is 10 units, or 20 screen pixels at a scale of 2.
        unitsPerSpritePixel = ref / sprite.pixelsPerUnit;
      }
      radiusPx = borderPx * unitsPerSpritePixel * frame.PixelsPerUnitY();
    } else {
      radiusPx = std::min(wPx, hPx) * 0.25f;
    }
  }

  const bool partial = image.type() == platform::ImageType::Filled && image.fillAmount() < 1.0f;
  if (partial) {
    if (image.fillAmount() <= 0.0f) return;
    const bool round = kind == Kind::Ellipse || kind == Kind::Coin || kind == Kind::Ring;
    if (image.fillMethod() == platform::FillMethod::Radial360 && round) {
      static constexpr double kStart[4] = {-90.0, 0.0, 90.0, 180.0};
      // Origins 0 to 3 start at the bottom, right, top and left, with angles counter-clockwise and
      // y up. Origin 2, clockwise, at a quarter sweeps from 90 to 0 degrees: the top right.
      const double start = kStart[std::clamp(image.fillOrigin(), 0, 3)] * std::numbers::pi / 180.0;
      const double sweep = (image.fillClockwise() ? -1.0 : 1.0) * image.fillAmount() * 2.0 * std::numbers::pi;
      const auto pie = SpriteShape::EllipsePie(start, sweep, std::max(wPx, hPx));
      for (std::size_t i = 1; i + 1 < pie.size(); ++i) {
        _batch.Triangle(frame.MapBox(box, pie[0]), frame.MapBox(box, pie[i]), frame.MapBox(box, pie[i + 1]), color);
      }
      return;
    }
    // Star and Ring stay out: the star is not convex, which ClipToRect needs, and the ring's
    // outline alone would fill its hole.
    if (image.fillMethod() != platform::FillMethod::Radial360 && kind != Kind::Star && kind != Kind::Ring) {
      // The visible part is a rectangle: cut the shape's outline down to it.
      const auto visible = image.VisiblePolygon();
      if (visible.size() < 4) return;
      Vector2 lo = visible[0], hi = visible[0];
      for (const Vector2& p : visible) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      std::vector<Vector2> outline = SpriteShape::Outline(kind, wPx, hPx, radiusPx);
      // Into local units, where the visible polygon already is.
      for (Vector2& p : outline) p = Vector2(box.x + p.x * box.width, box.y + p.y * box.height);
      const auto clipped = ClipToRect(outline, lo, hi);
      // The cut shape is convex, so a fan from its first point covers it; fewer than three points
      // draw nothing.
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
      const Pixel bl = frame.MapBox(box, {0, 0}), br = frame.MapBox(box, {1, 0});
      const Pixel tr = frame.MapBox(box, {1, 1}), tl = frame.MapBox(box, {0, 1});
      _batch.Triangle(bl, br, tr, color);
      _batch.Triangle(bl, tr, tl, color);
      break;
    }
    case Kind::Gradient: {
      const Rgba8 top = Rgba8::From(Multiply(base, Color{0.26f, 0.36f, 0.72f, 1.0f}));
      const Rgba8 bottom = Rgba8::From(Multiply(base, Color{0.05f, 0.06f, 0.18f, 1.0f}));
      const Pixel bl = frame.MapBox(box, {0, 0}), br = frame.MapBox(box, {1, 0});
      const Pixel tr = frame.MapBox(box, {1, 1}), tl = frame.MapBox(box, {0, 1});
      // Both triangles give the shared diagonal the same two colours, so no seam shows between
      // them.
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
      // Three layers, back to front: a rim at 72% brightness, the face at 82% of the size, and a
      // middle at 55% of the size and 88% brightness.
      fanFromCentre(outline, Rgba8::From(Scale(base, 0.72f)));
      fanFromCentre(outline, color, 0.82f);
      fanFromCentre(outline, Rgba8::From(Scale(base, 0.88f)), 0.55f);
      break;
    }
    case Kind::Ring: {
      const auto outline = SpriteShape::Outline(kind, wPx, hPx, 0);
      const float thickness = std::min(wPx, hPx) / 6.0f;
      // At 60 by 60 the thickness is 10, so the inner edge sits at 2/3 of the radius. The same
      // factor serves both axes, so a wide ring is thicker at its sides than at its top.
      const float inner = 1.0f - 2.0f * thickness / std::max(1.0f, std::min(wPx, hPx));
      for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        const Vector2 ai = Vector2(0.5f) + (a - Vector2(0.5f)) * inner;
        const Vector2 bi = Vector2(0.5f) + (b - Vector2(0.5f)) * inner;
        _batch.Triangle(frame.MapBox(box, a), frame.MapBox(box, b), frame.MapBox(box, bi), color);
        _batch.Triangle(frame.MapBox(box, a), frame.MapBox(box, bi), frame.MapBox(box, ai), color);
      }
      break;
    }
  }
}

void UiPass::DrawText(const UiDrawItem& item, const platform::Text& text, const Frame& frame) {
  if (text.text().empty()) return;
  const float scale = frame.PixelsPerUnitY();
  if (scale <= 0.0f) return;
  TextDrawer::Style style;
  // Sizes are scaled before layout, so lines are measured at their final pixel size: 14 units at a
  // scale of 2 become 28. Only the vertical scale counts; a horizontally stretched element gives
  // more room, not wider letters.
  style.pixelSize = static_cast<float>(text.fontSize()) * scale;
  style.bold = text.bold();
  style.alignment = text.alignment();
  style.wrap = text.wrap();
  style.lineSpacing = text.lineSpacing();
  style.bestFit = text.bestFit();
  style.bestFitMin = static_cast<float>(text.bestFitMinSize()) * scale;
  style.bestFitMax = static_cast<float>(text.bestFitMaxSize()) * scale;
  const Rect& r = frame.local;
  // yMax is the top edge: local y points up, and Map does the flip.
  TextDrawer::Box box{frame.Map(Vector2(r.xMin(), r.yMax())), frame.Map(Vector2(r.xMax(), r.yMax())),
                       frame.Map(Vector2(r.xMin(), r.yMin()))};
  _text.DrawInBox(text.text(), style, box, Rgba8::From(item.color));
}

}  // namespace orvane::render
