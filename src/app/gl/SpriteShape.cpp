/*
 * Picks a simple shape for a sprite from its name and border, and produces that shape's points.
 * The points lie in a unit square, so the pixel sizes passed in only decide how finely curves are
 * divided and how a corner radius scales. Round shapes take their step count from Segments.
 */
#include "app/gl/SpriteShape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace orvane::render {

using platform::Vector2;

namespace {

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

// Matches parts of the lowercased name, and the first hit wins, so the order counts: "background"
// contains "round" and has to be caught as a gradient before that test.
SpriteShape::Kind SpriteShape::ClassifyName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (Contains(lower, "coin")) return Kind::Coin;
  if (Contains(lower, "ring")) return Kind::Ring;
  if (Contains(lower, "circle") || Contains(lower, "dot") || Contains(lower, "knob") || Contains(lower, "disc")) {
    return Kind::Ellipse;
  }
  if (Contains(lower, "star")) return Kind::Star;
  if (Contains(lower, "splash") || Contains(lower, "gradient") || Contains(lower, "background")) {
    return Kind::Gradient;
  }
  if (Contains(lower, "round")) return Kind::RoundedRect;
  return Kind::Block;
}

// A telling name outranks the border, which counts only when the sprite is drawn sliced.
SpriteShape::Kind SpriteShape::Classify(const platform::Sprite& sprite, bool sliced) {
  if (sprite.empty()) return Kind::Block;
  const Kind byName = ClassifyName(sprite.name);
  if (byName != Kind::Block) return byName;
  const auto& b = sprite.border;
  if (sliced && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) return Kind::RoundedRect;
  return Kind::Block;
}

// The count grows with the square root of the radius, which keeps the gap between chord and arc
// near 0.3 px between the two limits. Radius 100 gives 40 steps; radius 1 would give 4 and is
// raised to 8.
int SpriteShape::Segments(float radiusPx) {
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radiusPx, 0.0f)) * 4.0f)), 8, 96);
}

// The centre comes first, then the rim from start to start + sweep with both ends included, ready
// for a triangle fan. A quarter turn at 200 px takes 10 of the 40 steps, so 12 points. A negative
// sweep runs the other way.
std::vector<Vector2> SpriteShape::EllipsePie(double start, double sweep, float sizePx) {
  std::vector<Vector2> out{Vector2(0.5f, 0.5f)};
  const int full = Segments(sizePx * 0.5f);
  const int n = std::max(1, static_cast<int>(std::ceil(full * std::abs(sweep) / (2 * std::numbers::pi))));
  for (int i = 0; i <= n; ++i) {
    const double a = start + sweep * i / n;
    out.emplace_back(0.5f + 0.5f * static_cast<float>(std::cos(a)), 0.5f + 0.5f * static_cast<float>(std::sin(a)));
  }
  return out;
}

// The points go round in the direction of growing angle for every kind, so the winding is the same
// throughout.
std::vector<Vector2> SpriteShape::Outline(Kind kind, float w, float h, float radiusPx) {
  std::vector<Vector2> out;
  const double pi = std::numbers::pi;
  switch (kind) {
    case Kind::Block:
    case Kind::Gradient:
      return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    case Kind::Ellipse:
    case Kind::Coin:
    case Kind::Ring: {
      const int n = Segments(std::max(w, h) * 0.5f);
      for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        out.emplace_back(0.5f + 0.5f * static_cast<float>(std::cos(a)), 0.5f + 0.5f * static_cast<float>(std::sin(a)));
      }
      return out;
    }
    case Kind::RoundedRect: {
      const float r = std::clamp(radiusPx, 0.0f, std::min(w, h) * 0.5f);
      // A radius under half a pixel would not show, and leaving here also keeps zero sizes out of
      // the divisions below.
      if (r < 0.5f || w <= 0 || h <= 0) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const int n = std::max(2, Segments(r) / 4);
      // The radius is scaled per axis so that corners stay circular once stretched: 20 px on a 200
      // x 100 box gives 0.1 and 0.2.
      const float rx = r / w;
      const float ry = r / h;
      const Vector2 centres[4] = {{1 - rx, ry}, {1 - rx, 1 - ry}, {rx, 1 - ry}, {rx, ry}};
      for (int c = 0; c < 4; ++c) {
        const double from = -pi / 2 + c * pi / 2;
        for (int i = 0; i <= n; ++i) {
          const double a = from + (pi / 2) * i / n;
          out.emplace_back(centres[c].x + rx * static_cast<float>(std::cos(a)),
                           centres[c].y + ry * static_cast<float>(std::sin(a)));
        }
      }
      return out;
    }
    case Kind::Star: {
      // Tips at radius 0.5 alternate with notches at 0.2, 36 degrees apart, starting with the tip
      // at (0.5, 1).
      for (int i = 0; i < 10; ++i) {
        const double a = pi / 2 + 2 * pi * i / 10;
        const float radius = (i % 2 == 0) ? 0.5f : 0.2f;
        out.emplace_back(0.5f + radius * static_cast<float>(std::cos(a)),
                         0.5f + radius * static_cast<float>(std::sin(a)));
      }
      return out;
    }
  }
  return out;
}

}  // namespace orvane::render
